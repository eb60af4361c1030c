// Walking pattern: torso and foot poses of the first, normal and last step
// from a small set of step parameters.
#ifndef UTILS_TRAJECTORY_H
#define UTILS_TRAJECTORY_H

#include "../framework/salt/matrix.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include "spline.h"
#include <string>

class Trajectory : public zeitgeist::Leaf
{
public:
    Trajectory();
    virtual ~Trajectory() {}

    // lateral step, forward step, Tc, Td, Tm, Xed, Xsd, Hnor, Hao, turn (deg).
    // Does not rebuild the splines.
    void SetParams(const float* params);

    // Rebuilds every spline from the current parameters. False when one of
    // them fails; the splines then all keep their previous state.
    bool General();

    // Normal step at t in [k Tc, (k+2) Tc].
    bool GetTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                             salt::Matrix& movefoot, bool lefthold);
    // First step at t in [0, Ts].
    bool GetStartTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                  salt::Matrix& movefoot, bool lefthold);
    // Last step at t in [0, Te].
    bool GetEndTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                salt::Matrix& movefoot, bool lefthold);

    float GetDs() const { return Ds; }
    float GetTc() const { return Tc; }
    float GetTd() const { return Td; }
    float GetTs() const { return Ts; }
    float GetTe() const { return Te; }

    // Hip progress of a normal step, t in [k Tc, (k+1) Tc]. Without double
    // or single support (Td <= 0 or Td >= Tc) it moves evenly.
    float GetHipX(float t) const;

    // step parameters
    salt::Vector3f mDs3D;
    float Ds;
    int k;
    float Tc;
    float Td;
    float Tm;
    float Qb;
    float Qf;
    float Xed;
    float Xsd;
    float Hnor;
    float Lan;
    float Laf;
    float Lab;
    float Lao;
    float Hgs;
    float Hge;
    float Hao;
    float Ts;
    float Te;
    float mTurnAngle;

    Spline foot_x, foot_z, hip_z;
    Spline foot_start_x, foot_start_z, hip_start_x, hip_start_z;
    Spline foot_end_x, foot_end_z, hip_end_x, hip_end_z;

protected:
    // Ankle progress clamped to the landed value after the swing.
    float FootX(float t) const;
    float FootZ(float t) const;
    // Progress p along the step as a horizontal point; a zero step maps
    // progress straight forward.
    void AlongStep(float p, float& x, float& y) const;
    void CalWalkTrajectoryMatrix(bool lefthold);
    void CopyResult(salt::Matrix& torso, salt::Matrix& holdfoot, salt::Matrix& movefoot) const;

    salt::Matrix mHipMatrix;
    salt::Matrix mHoldAnkleMatrix;
    salt::Matrix mMoveAnkleMatrix;
    salt::Matrix mTorsoMatrix;
    salt::Matrix mHoldFootMatrix;
    salt::Matrix mMoveFootMatrix;
};

DECLARE_CLASS(Trajectory);

#endif
