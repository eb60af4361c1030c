// Model of the other players: nearest players, team roles, threat, passing,
// shooting and dribbling evaluations. Every query reads the world model
// afresh; the only state kept is the role table.
#ifndef AGENT_OPPMODEL_H
#define AGENT_OPPMODEL_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/salt/vector.h"
#include "../utils/define.h"
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class WorldModel;

enum RobotRole
{
    NOROLE = 0,
    GK = 1,
    CF = 2,
    SF = 3,
    WF = 4,
    CAM = 5,
    CDM = 6,
    CB = 7,
    SB1 = 8,
    SB2 = 9
};

class OppModel : public zeitgeist::Leaf
{
public:
    OppModel();
    virtual ~OppModel();

    void OnLink() override;
    void OnUnlink() override;

    // --- nearest players and team roles

    // Nearest opponent / team-mate to a torso-frame point; id (9 ints, may
    // be null) receives the numbers sorted by distance.
    salt::Vector3f GetOppNearPos(const salt::Vector2f& pos, int* id);
    salt::Vector3f GetMateNearPos(const salt::Vector2f& pos, int* id);
    // Of the team-mates listed in id (all 9 when id[0] is 0), the one
    // nearest to the line through the world points p1, p2; id re-sorted.
    salt::Vector3f GetMateNearLine(const salt::Vector2f& p1, const salt::Vector2f& p2, int* id);
    salt::Vector3f GetOppNearBall();
    salt::Vector3f GetOppForwardPos();
    salt::Vector3f GetOppGoaliePos();
    salt::Vector2f GetMateMostNearBallPos();
    salt::Vector2f GetMateSecondNearBallPos();
    salt::Vector2f GetMateThirdNearBallPos();
    float GetThreatVal(salt::Vector2f& pos, salt::Vector2f& oppPos, salt::Vector2f& TargetDir);
    float SumThreatVal(salt::Vector2f& pos, salt::Vector2f& TargetDir);
    bool IsOppBlockPass(salt::Vector2f& Pos1, salt::Vector2f& Pos2);
    void GetOurGoal(VisionObject& goalleft, VisionObject& goalright);
    bool ShouldIBlock(bool& blockleft);
    float PosDepthInDefenceRegion(float r, salt::Vector2f realpos);
    bool ShouldIChangeMyRoleToCF();
    bool GetObstacle(salt::Vector2f& point);
    bool AreEnemyAttacking();
    bool ShouldIPassLeft() { return posleft; }
    // Rebuilds the role table; the arguments are not used.
    void UpdateMateRole(int id, RobotRole role);
    RobotRole GetMyRole();
    int GetRoleIDs(RobotRole role, int* IDs);

    // --- positions and directions

    salt::Vector2f GetBlockPos();
    salt::Vector2f GetDefendPos(float ratio, float minradius);
    void GetDefenceShootDir(salt::Vector2f& dir1, salt::Vector2f& dir2);
    bool GetPassShootDir(salt::Vector2f& dir1, salt::Vector2f& dir2);
    salt::Vector2f Astar();

    // --- shooting and dribbling angles

    void GetBestShootAngles(salt::Vector2f& dv1, salt::Vector2f& dv2);
    void GetBestDribbleAngles(salt::Vector2f& vec1, salt::Vector2f& vec2);

    boost::shared_ptr<WorldModel> mWM;
    bool posleft;
    RobotRole mRole[9];

private:
    // Centre forward (nearest to the ball) and defensive midfielder; cdm is
    // 0 when the candidate list names no team-mate.
    void ComputeCFAndCDM(int& cf, int& cdm);
    salt::Vector3f NearestTo(const std::vector<salt::Vector3f>& list, const salt::Vector2f& pos, int* id) const;
    bool CollectReceivers(const salt::Vector2f& myPos, float minDist, float maxDist, int* nums,
                          salt::Vector2f* pos, int& count);
};

DECLARE_CLASS(OppModel);

#endif
