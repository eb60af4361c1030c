// The world model's cycle: parse, place the body, the ball and the players.
#include "worldmodel.h"
#include "../framework/zeitgeist/logserver.h"
#include "../framework/zeitgeist/scriptserver.h"
#include "../utils/geometry.h"
#include <cmath>
#include <iostream>

// Runs once per message: state is saved or cleared, ParseMessage fills the sensor fields,
// positions are derived in a fixed order, and the step since the previous message is checked. From
// 10.00 to 10.04 the step is 0.04, which is off 0.02 by more than the 0.001 tolerance, so a time
// jump is logged and nothing else changes.
void WorldModel::Update(const std::string& message)
{
    GetLog()->Normal() << "message " << message << std::endl;

    // Saved before parsing, so the step check at the end compares against the previous message's
    // time.
    mLastSimTime = mSimTime;
    // Cleared before ParseMessage so no value carries over from the previous message;
    // UpdateBallPos reads receive_vision_info to decide whether to record a local ball position.
    receive_vision_info = false;
    mLFForce = mRFForce = mLFCenter = mRFCenter = salt::Vector3f();

    ParseMessage(message);

    CalculateVisionObjectLocalPos();
    TryToUpdateUnvisiableObjectRealPos();
    TryToGetUnvisiableObjectLocalPos();
    UpdateRobotMatrix();
    UpdateBallPos();
    UpdatePlayerPos();

    const salt::Matrix torso = mRobotPartMatrixMap[PART_BODY];
    ++CurrentCycle;
    mGyroAngularVel = torso.Rotate(mGyroAngularVel);

    const float step = mSimTime - mLastSimTime;
    if (std::fabs(static_cast<double>(step) - 0.02) > 0.001)
        GetLog()->Error() << "(Time Jump) " << mLastSimTime << " " << mSimTime << std::endl;
}

// Indices 9 to 98 form eighteen groups of five, as UpdatePlayerPos reads them. Each zero-count
// object copies realPos from the first object in its group with a count of exactly 1, or else from
// the group's first object. For 16 the group is 14 to 18.
void WorldModel::TryToUpdateUnvisiableObjectRealPos()
{
    for (int v = 9; v < 99; ++v)
    {
        if (vo_loc_num[v] != 0) continue;
        const int b = 9 + 5 * ((v - 9) / 5);
        int from = b;
        for (int k = b; k < b + 5; ++k)
            if (vo_loc_num[k] == 1)
            {
                from = k;
                break;
            }
        mVisionSenseMap[VisionObject(v)].realPos = mVisionSenseMap[VisionObject(from)].realPos;
    }
}

// Puts the ball's world position at the front of mBallPos, newest first, keeping at most 10.
// realPos is set from the 2D cast only when the ball count is exactly 1.
void WorldModel::UpdateBallPos()
{
    const salt::Matrix torso = mRobotPartMatrixMap[PART_BODY];
    VisionSense& ball = mVisionSenseMap[BALL];
    const salt::Vector3f local = ball.localPos;
    salt::Vector3f world = torso.Transform(local);

    const salt::Vector2f r = CastPosInLocalToWorld(salt::Vector2f(local.x(), local.y()));
    const bool seen = vo_loc_num[BALL] == 1;
    if (seen) ball.realPos = salt::Vector3f(r.x(), r.y(), 0);

    if (!mBallPos.empty())
    {
        // An unseen ball repeats the newest entry, so only a seen ball can clear the history. With
        // newest (1,0,0) and new (3.5,0,0) they are 2.5 apart, over 2.0, which leaves just the new
        // entry.
        if (!seen) world = mBallPos.front();
        if (mBallPos.size() >= 2 && (mBallPos.front() - world).Length() > 2.0f) mBallPos.clear();
    }
    // A non-finite estimate would poison the history; repeat the newest.
    if (!IsFinite(world)) world = mBallPos.empty() ? salt::Vector3f(0, 0, 0) : mBallPos.front();
    mBallPos.insert(mBallPos.begin(), world);

    // Runs before the trim, so these may see 11 entries; only robot number 1 rebuilds the trace.
    if (mGameState.unum == 1) CalBallMoveTrace();
    CalBreakGoalPoint();

    if (mBallPos.size() > 10) mBallPos.pop_back();
    if (receive_vision_info)
    {
        mBallLocalPos.insert(mBallLocalPos.begin(), local);
        if (mBallLocalPos.size() > 10) mBallLocalPos.pop_back();
    }
}

void WorldModel::CalBallMoveTrace()
{
    mBallTracePos.clear();
    const salt::Vector3f p0 = GetBallPos(0), p1 = GetBallPos(1);
    const salt::Vector3f d = p0 - p1;

    if (mBallLocalPos.size() >= 10)
        mBallLocalVel = (mBallLocalPos[0] - mBallLocalPos[6]) / 0.36f;
    else
        mBallLocalVel = salt::Vector3f(0, 0, 0);

    salt::Vector2f vel(d.x() / 0.2f, d.y() / 0.2f);
    const float len = d.Length();
    // A move outside 0.019 to 0.4 leaves the trace empty and mBallVel unchanged.
    if (!(len > 0.019f && len < 0.4f)) return;

    salt::Vector2f acc(vel.x() / 0.2f, vel.y() / 0.2f);
    salt::Vector3f pos = p0;
    for (int k = 0; k < 2; ++k)
    {
        mBallTracePos.push_back(pos);
        pos.x() = static_cast<float>(pos.x() + 0.2 * vel.x() + 0.5 * acc.x() * 0.04);
        pos.y() = static_cast<float>(pos.y() + 0.2 * vel.y() + 0.5 * acc.y() * 0.04);
        vel *= 0.979f;
        acc = salt::Vector2f(-0.021f * vel.x() / 0.2f, -0.021f * vel.y() / 0.2f);
        for (int rep = 0; rep < 2; ++rep)
        {
            std::cout << "vel.x()=" << static_cast<double>(vel.x()) << "\n"
                      << "vel.y()=" << static_cast<double>(vel.y()) << "\n"
                      << "acc.x()=" << static_cast<double>(acc.x()) << "\n"
                      << "acc.y()=" << static_cast<double>(acc.y()) << "\n";
            if (rep == 0) std::cout << k << "\n";
        }
    }
    mBallVel = salt::Vector3f(vel.x(), vel.y(), 0);
    std::cout << "pos[0]=" << static_cast<double>(pos.x()) << "\n"
              << "pos[1]=" << static_cast<double>(pos.y()) << std::endl;
}

void WorldModel::CalBreakGoalPoint()
{
    const float L = mGameState.fieldlength, GW = mGameState.goalwidth, GD = mGameState.goaldepth,
                GH = mGameState.goalheight;
    const salt::Vector2f s = GetBallStopPos();
    const bool nearGoal = std::fabs(s.y()) <= 0.45f && FlipView(s).x() <= -2.0f;

    mBreakGoalPoint = salt::Vector3f(0, 0, -1);
    if (nearGoal) mBreakGoalPoint = salt::Vector3f(0, s.y(), -1);
    if (mBallTracePos.empty()) return;

    double xmin, xmax;
    if (mGameState.team_index != TI_RIGHT)
    {
        xmax = -L / 2 + 0.3f;
        xmin = -L / 2 + 0.3f - GD;
    }
    else
    {
        xmin = L / 2 - 0.3;
        xmax = L / 2 - 0.3 + GD;
    }

    for (const salt::Vector3f& p : mBallTracePos)
        if (p.x() >= xmin && p.x() <= xmax && std::fabs(p.y()) <= GW / 2 && p.z() <= GH)
        {
            mBreakGoalPoint = p;
            return;
        }
    mBreakGoalPoint = nearGoal ? mBallTracePos.back() : salt::Vector3f(0, 0, -1);
}

// Fills four lists of nine, with player n at index n - 1; i from 1 to 9 are team-mates and 10 to
// 18 are opponents. Other players sit at the midpoint of objects head+1 and head+2: opponent 3 is
// i = 12, head 64, so objects 65 and 66.
void WorldModel::UpdatePlayerPos()
{
    mTeammatePos.clear();
    mTeammateLocalPos.clear();
    mOpponentPos.clear();
    mOpponentLocalPos.clear();
    const salt::Matrix torso = mRobotPartMatrixMap[PART_BODY];

    for (int i = 1; i <= 18; ++i)
    {
        const bool mate = i <= 9;
        const int n = mate ? i : i - 9;
        TVector3f& world = mate ? mTeammatePos : mOpponentPos;
        TVector3f& local = mate ? mTeammateLocalPos : mOpponentLocalPos;

        if (mate && n == mGameState.unum)
        {
            world.push_back(GetRobotPartPos(PART_BODY));
            local.push_back(salt::Vector3f(0, 0, 0));
            continue;
        }

        const int head = mate ? 5 * n + 4 : 5 * n + 49;
        bool seen = false;
        for (int k = head; k < head + 5; ++k)
            if (vo_loc_num[k] != 0) seen = true;

        // Team-mates are placed from vision even when unseen, unless the robot is number 1; other
        // unseen players get kPlayerFiller.
        if (seen || (mate && mGameState.unum != 1))
        {
            const salt::Vector3f lla = mVisionSenseMap[VisionObject(head + 1)].localPos;
            const salt::Vector3f rla = mVisionSenseMap[VisionObject(head + 2)].localPos;
            const salt::Vector3f mid = (lla + rla) * 0.5f;
            local.push_back(mid);
            world.push_back(torso.Transform(mid));
        }
        else
        {
            local.push_back(kPlayerFiller);
            world.push_back(kPlayerFiller);
        }
    }
}

// CalBreakGoalPoint reads the sizes set here; the vision map is rebuilt even without a script
// server.
void WorldModel::UpdatePlayFieldSettings()
{
    boost::shared_ptr<zeitgeist::ScriptServer> script = GetScript();
    if (script.get() != nullptr)
    {
        script->GetVariable("Soccer.FieldLength", mGameState.fieldlength);
        script->GetVariable("Soccer.FieldWidth", mGameState.fieldwidth);
        script->GetVariable("Soccer.GoalWidth", mGameState.goalwidth);
        script->GetVariable("Soccer.GoalDepth", mGameState.goaldepth);
        script->GetVariable("Soccer.GoalHeight", mGameState.goalheight);
        script->GetVariable("Soccer.PenaltyLength", mGameState.penaltylength);
        script->GetVariable("Soccer.PenaltyWidth", mGameState.penaltywidth);
    }
    SetupVisionSenseMap();
}
