// The agent's model of itself and the game: time, game state, joint
// readings, body-part poses, what was seen and heard, the ball and the
// other players.
#ifndef AGENT_WORLDMODEL_H
#define AGENT_WORLDMODEL_H

#include "../framework/oxygen/baseparser.h"
#include "../framework/oxygen/predicate.h"
#include "../framework/salt/matrix.h"
#include "../framework/salt/vector.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include "../utils/define.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

namespace oxygen
{
class HingeJoint;
}

// Position of a player the world model cannot place in a cycle.
const salt::Vector3f kPlayerFiller(-30, -30, -1);

class WorldModel : public zeitgeist::Leaf
{
public:
    struct JointAnchor
    {
        salt::Vector3f axis1;
        salt::Vector3f axis2;
        salt::Vector3f rel1;
        salt::Vector3f rel2;
    };

    typedef std::map<JointID, HingeJointSense> THingeJointSenseMap;
    typedef std::map<JointID, UniversalJointSense> TUniversalJointSenseMap;
    typedef std::map<std::string, JointID> TJointIDMap;
    typedef std::map<VisionObject, VisionSense> TVisionSenseMap;
    typedef std::map<std::string, VisionObject> TVisionObjectMap;
    typedef std::map<RobotPart, salt::Matrix> TRobotPartMatrixMap;
    typedef std::map<std::string, TPlayMode> TPlayModeMap;
    typedef std::map<JointID, JointAnchor> TJointAnchorMap;
    typedef std::vector<salt::Vector3f> TVector3f;

    // Number of entries of vo_loc_num that name a VisionObject.
    static constexpr int VISION_OBJECT_NUM = 99;

    WorldModel();
    virtual ~WorldModel();

    void OnLink() override;

    // ---- per-cycle update
    void Update(const std::string& message);

    // ---- perception parser
    void ParseMessage(const std::string& message);
    void ParseTime(const oxygen::Predicate& predicate);
    void ParseGameState(const oxygen::Predicate& predicate);
    void ParseGyro(const oxygen::Predicate& predicate);
    void ParseFRP(const oxygen::Predicate& predicate);
    void ParseHingeJointInfo(const oxygen::Predicate& predicate);
    void ParseUniversalJointInfo(const oxygen::Predicate& predicate);
    void ParseVision(const oxygen::Predicate& predicate);
    void ParseHearInfo(const oxygen::Predicate& predicate);

    // ---- name tables and landmarks
    void SetupJointIDMap();
    void SetupVisionObjectMap();
    void SetupPlayModeMap();
    void UpdatePlayFieldSettings();
    void SetupVisionSenseMap();

    // ---- body kinematics, vision transform and tracking
    void SetupRobotPartMatrixMap(float angle);
    void SetupJointAnchorMap();
    void SetupEachHJointAnchor(JointID id, boost::shared_ptr<oxygen::HingeJoint> joint, salt::Vector3f first,
                               salt::Vector3f second);
    void UpdateRobotMatrix();
    void CalculateVisionObjectLocalPos();
    // Where the camera sits in the torso frame, from the head joint angles.
    salt::Vector3f GetCameraLocalPos();
    void TryToGetUnvisiableObjectLocalPos();
    void TryToUpdateUnvisiableObjectRealPos();
    void UpdateBallPos();
    void CalBallMoveTrace();
    void CalBreakGoalPoint();
    void UpdatePlayerPos();

    // ---- self-localisation
    salt::Matrix LocalizeWithThreeFlagsTriangle(VisionObject first, VisionObject second, VisionObject third);

    // ---- queries, conversions and setters
    salt::Vector3f GetBallPos(unsigned int i) const;
    salt::Vector2f GetBallStopPos() const;
    salt::Vector2f GetOppGoal() const;
    bool IsBodySteady(float limit) const;
    salt::Vector3f FlipView(const salt::Vector3f& v);
    salt::Vector2f FlipView(const salt::Vector2f& v);
    float FlipView(float angle);
    float GetStandForce();
    void GetMyLastStepSize(salt::Vector3f step);
    void IfReachedDesiredPos(bool reached);
    salt::Vector2f CastVecInWorldToLocal(salt::Vector2f v);
    salt::Vector2f CastAngleInWorldToLocalVec(float angle);
    salt::Vector2f CastPosInWorldToLocal(salt::Vector2f p);
    salt::Vector2f CastPosInLocalToWorld(salt::Vector2f p);
    void SetBallPos(salt::Vector3f& p);
    salt::Vector3f GetVisionObjectLocalPos(VisionObject vo);
    bool IsPlayerFallDown(int unum);
    HingeJointSense GetHingeJointSense(JointID id);
    salt::Matrix GetRobotPartMatrix(RobotPart part);
    // Element at row ax, column bx of the part's pose; -1000 when out of range.
    float GetRobotPartMatrix(RobotPart part, int ax, int bx) const;
    salt::Vector3f GetRobotPartPos(RobotPart part);
    const salt::Vector2f GetMyPos2f();
    float GetRobotPartRotation(RobotPart part, int axis);
    salt::Vector3f GetLFCenterWorld();
    salt::Vector3f GetRFCenterWorld();

    // ---- inline accessors
    VisionSense GetVisionObjectSense(VisionObject vo) { return mVisionSenseMap[vo]; }
    // A name not in the table is added with FLAG_1_L.
    VisionObject GetVisionObject(std::string name) { return mVisionObjectMap[name]; }
    salt::Vector3f GetTeammatePos(unsigned int i) const { return PlayerEntry(mTeammatePos, i); }
    salt::Vector3f GetTeammateLocalPos(unsigned int i) const { return PlayerEntry(mTeammateLocalPos, i); }
    salt::Vector3f GetOpponentPos(unsigned int i) const { return PlayerEntry(mOpponentPos, i); }
    salt::Vector3f GetOpponentLocalPos(unsigned int i) const { return PlayerEntry(mOpponentLocalPos, i); }
    salt::Vector3f GetGyroAngularVel() const { return mGyroAngularVel; }
    salt::Vector3f GetBallVel() const { return mBallVel; }
    salt::Vector3f GetBreakGoalPoint() const { return mBreakGoalPoint; }
    salt::Vector3f GetLFCenter() const { return mLFCenter; }
    salt::Vector3f GetLFForce() const { return mLFForce; }
    salt::Vector3f GetRFCenter() const { return mRFCenter; }
    salt::Vector3f GetRFForce() const { return mRFForce; }

    // ---- state
    boost::shared_ptr<oxygen::BaseParser> mParser;
    THingeJointSenseMap mHingeJointSenseMap;
    TUniversalJointSenseMap mUniversalJointSenseMap;
    TJointIDMap mJointIDMap;
    TVisionSenseMap mVisionSenseMap;
    TVisionObjectMap mVisionObjectMap;
    TRobotPartMatrixMap mRobotPartMatrixMap;
    TPlayModeMap mPlayModeMap;
    TJointAnchorMap mJointAnchorMap;
    long long CurrentCycle;
    int vo_loc_num[100];
    bool receive_vision_info;
    float mSimTime;
    float mForceStand[10];
    float mLastSimTime;
    GameState mGameState;
    salt::Vector3f mLFCenter;
    salt::Vector3f mRFCenter;
    salt::Vector3f mLFForce;
    salt::Vector3f mRFForce;
    salt::Vector3f mGyroAngularVel;
    TVector3f mBallPos;
    salt::Vector3f mBallVel;
    TVector3f mBallTracePos;
    salt::Vector3f mBreakGoalPoint;
    TVector3f mTeammatePos;
    TVector3f mTeammateLocalPos;
    TVector3f mOpponentPos;
    TVector3f mOpponentLocalPos;
    HearInfo mHearInfo;
    salt::Vector3f mLastStepSize;
    bool SuccedGetingStepSize;
    bool ReachedDesiredPos;
    salt::Vector2f Rotation2D;
    TVector3f mBallLocalPos;
    salt::Vector3f mBallLocalVel;

private:
    // torso pose step of UpdateRobotMatrix and its pieces
    void UpdateTorsoPose();
    void DeadReckonTorso();
    void SetRotation2DFromTwoLandmarks(VisionObject f, VisionObject g);
    // the 22 non-torso poses from the torso pose and the joint angles
    void UpdateBodyPartsFromTorso();
    // a new torso pose or yaw is taken over only when it is finite
    void AcceptTorsoPose(const salt::Matrix& pose);
    void AcceptRotation2D(const salt::Vector2f& r);

    // Entry i of a player vector; the unplaced filler outside 0 to 8.
    static salt::Vector3f PlayerEntry(const TVector3f& v, unsigned int i)
    {
        return i < v.size() ? v[i] : kPlayerFiller;
    }
    // The first flag or goal post seen in the last vision, else FLAG_1_L.
    VisionObject ReferenceFlag() const;
    // Joint named by the reading's "n"; logs an unknown name.
    bool ReadJointID(const oxygen::Predicate& predicate, JointID& id);
    // Flags vo and stores the three "pol" values at pol; false (nothing
    // stored) unless all three are readable and the distance is possible.
    bool StoreVisionEntry(VisionObject vo, const oxygen::Predicate& predicate, oxygen::Predicate::Iterator pol);
    // Merges a team message into the ball and one team-mate head entry.
    void ApplyTeamMessage(const std::string& text);
};

DECLARE_CLASS(WorldModel);

#endif
