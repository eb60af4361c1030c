// Leg kinematics: a link tree of both legs, a closed-form leg solution and
// its numeric refinement.
#ifndef UTILS_KINEMATICS_H
#define UTILS_KINEMATICS_H

#include "../framework/salt/matrix.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include <string>
#include <vector>

class Kinematics : public zeitgeist::Leaf
{
public:
    struct Link
    {
        Link() : sister(0), child(0), mother(0), q(0.0f) { R.Identity(); }

        std::string name;
        int sister;         // next link with the same mother, 0 for none
        int child;          // first child, 0 for none
        int mother;         // 0 for none
        salt::Vector3f a;   // joint axis in the link's frame
        salt::Vector3f c2a; // body centre to joint, only while building
        salt::Vector3f b;   // joint relative to the mother's joint
        float q;            // joint angle
        salt::Vector3f p;   // joint position
        salt::Matrix R;     // orientation (3x3 block)
    };

    typedef std::vector<int> TIndex;

    enum
    {
        LINK_TORSO = 1,
        LINK_LHIP_1 = 2,
        LINK_LFOOT = 7,
        LINK_RHIP_1 = 8,
        LINK_RFOOT = 13,
        LINK_NUM = 14
    };

    Kinematics();
    virtual ~Kinematics() {}

    // Six joint angles of one leg (hip yaw-pitch, hip roll, hip pitch, knee
    // pitch, ankle pitch, ankle roll) for the torso pose and the pose of the
    // foot's reference point. False for an unreachable foot.
    bool IK_leg(const salt::Matrix& torso, const salt::Matrix& foot, float* angle, bool left);

    // Closed-form leg solution for thigh and shank as straight segments of
    // lengths A and B; angle written only on success.
    bool IK_leg(const salt::Matrix& hip, float A, float B, const salt::Matrix& ankle, float* angle,
                bool left);

    // Poses of link j's descendants and sisters from their joint angles.
    void ForwardKinematics(int j);
    // Links from the first below the torso down to "to"; empty for the
    // torso or an index outside the tree.
    TIndex FindRoute(int to) const;
    // 6 x n Jacobian of the route's last link; J holds 6 rows of n floats.
    void CalcJacobian(float** J, const TIndex& idx) const;
    // Position error and rotation-vector error of now against ref.
    void CalcVWerr(float* err, const salt::Matrix& ref, const salt::Matrix& now) const;
    // Damped Newton refinement of link "to" toward target (at most 30 steps).
    bool InverseKinematics(int to, const salt::Matrix& target);

    void SetupLinks();

    Link uLINK[LINK_NUM];

    // robot dimensions: body centres relative to the mother body's centre
    float TorsoInitX, TorsoInitY, TorsoInitZ;
    float Hip1RelTorso_X, Hip1RelTorso_Y, Hip1RelTorso_Z;
    float Hip1Axis_X, Hip1Axis_Y, Hip1Axis_Z;
    float Hip2RelHip1_X, Hip2RelHip1_Y, Hip2RelHip1_Z;
    float ThighRelHip2_X, ThighRelHip2_Y, ThighRelHip2_Z;
    float ShankRelThigh_X, ShankRelThigh_Y, ShankRelThigh_Z;
    float AnkleRelShank_X, AnkleRelShank_Y, AnkleRelShank_Z;
    float FootRelAnkle_X, FootRelAnkle_Y, FootRelAnkle_Z;

    // derived by SetupLinks
    float NAO_A;           // hip pitch joint to knee
    float NAO_B;           // knee to ankle
    salt::Vector3f NAO_Dl; // torso to left hip joint
    salt::Vector3f NAO_Dr; // torso to right hip joint
    salt::Vector3f NAO_E;  // foot reference point to ankle joint
};

DECLARE_CLASS(Kinematics);

#endif
