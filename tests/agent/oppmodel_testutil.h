// An opponent model linked to a world model in a core of their own, with
// hand-placed players. Scenes are written in left-team world coordinates;
// for the right-hand team they are mirrored and the robot faces -x, so the
// torso-frame picture stays the same.
#ifndef TESTS_AGENT_OPPMODEL_TESTUTIL_H
#define TESTS_AGENT_OPPMODEL_TESTUTIL_H

#include "agent/oppmodel.h"
#include "agent/worldmodel.h"
#include "framework/oxygen/sexpparser.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

using salt::Vector2f;
using salt::Vector3f;

// Owns the core and both model nodes for one test. me is the robot's position in this side's world
// frame, which every torso-frame helper uses, so SetMe must run before players or the ball are
// placed. Built without a world model, wm stays null; the helpers all dereference it and must not
// be called then.
struct OppModelEnv
{
    boost::shared_ptr<zeitgeist::Core> core;
    boost::shared_ptr<WorldModel> wm;
    boost::shared_ptr<OppModel> om;
    std::ostringstream errors;
    TTeamIndex side = TI_LEFT;
    Vector2f me;

    explicit OppModelEnv(TTeamIndex team = TI_LEFT, const std::string& agentDir = "orvex1",
                         bool withWorldModel = true)
        : side(team)
    {
        core.reset(new zeitgeist::Core);
        core->Construct("");
        core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(SexpParser)), "/");
        core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(WorldModel)), "orvex/");
        core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(OppModel)), "orvex/");
        // Errors go only to the errors stream, so tests can compare the log text exactly and
        // nothing reaches stderr.
        core->GetLogServer()->RemoveStream(&std::cerr);
        core->GetLogServer()->AddStream(&errors, zeitgeist::LogServer::eError);
        boost::shared_ptr<zeitgeist::CoreContext> ctx = core->CreateContext();
        if (withWorldModel)
            wm = boost::dynamic_pointer_cast<WorldModel>(
                ctx->New("orvex/WorldModel", "/sys/server/" + agentDir + "/worldmodel"));
        om = boost::dynamic_pointer_cast<OppModel>(ctx->New("orvex/OppModel", "/sys/server/" + agentDir + "/oppmodel"));
        // Without a world model the scene setup below is skipped.
        if (!wm) return;

        wm->mGameState.team_index = team;
        wm->mGameState.play_mode = PM_PlayOn;
        wm->mGameState.unum = 1;
        for (int i = 0; i < 9; ++i)
        {
            // Unplaced players sit at (-30, -30) with z -1 in both frames. Relocalise skips z -1
            // entries, so they never move when the robot does.
            wm->mTeammatePos[i] = wm->mTeammateLocalPos[i] = Vector3f(-30, -30, -1);
            wm->mOpponentPos[i] = wm->mOpponentLocalPos[i] = Vector3f(-30, -30, -1);
        }
        // field of length 21 and goal width 2.1
        wm->mVisionSenseMap[GOAL_1_L].realPos = Vector3f(-10.5f, 1.05f, 0.4f);
        wm->mVisionSenseMap[GOAL_2_L].realPos = Vector3f(-10.5f, -1.05f, 0.4f);
        wm->mVisionSenseMap[GOAL_1_R].realPos = Vector3f(10.5f, 1.05f, 0.4f);
        wm->mVisionSenseMap[GOAL_2_R].realPos = Vector3f(10.5f, -1.05f, 0.4f);
        wm->mVisionSenseMap[FLAG_1_L].realPos = Vector3f(-10.5f, 7, 0);
        wm->mGameState.fieldlength = 21;
        // The default robot is number 1 at (-10, 0), 0.5 m in front of the left goal line.
        SetMe(1, Vector2f(-10, 0));
    }

    ~OppModelEnv()
    {
        // The log server holds a pointer to errors, which is destroyed with the other members
        // after this body, so the stream is removed before the core is torn down.
        core->GetLogServer()->RemoveStream(&errors);
        core->Destruct();
    }

    // Left-team coordinates into this side's world frame.
    Vector2f W(const Vector2f& p) const { return side == TI_RIGHT ? Vector2f(0.0f - p.x(), 0.0f - p.y()) : p; }
    // Both overloads reflect through the centre for the right-hand team, so (x, y) becomes (-x,
    // -y).
    Vector2f W(float x, float y) const { return W(Vector2f(x, y)); }

    // World point into the torso frame of a robot at me facing its attack
    // direction: the same rotation the world model applies.
    Vector2f ToLocal(const Vector2f& world) const
    {
        // For the left-hand team Rotation2D is (1, 0), giving (-v.y, v.x): ahead is +y and the
        // robot's left is -x. For the right-hand team with the robot at (10, 0), world (-10.2,
        // -0.3) gives v = (-20.2, -0.3) and torso (-0.3, 20.2), as on the left.
        const float s = wm->Rotation2D.x(), c = wm->Rotation2D.y();
        const Vector2f v = world - me;
        return Vector2f(c * v.x() - s * v.y(), s * v.x() + c * v.y());
    }

    static Vector3f V3(const Vector2f& v, float z = 0) { return Vector3f(v.x(), v.y(), z); }

    // Places the robot (uniform number unum) at the left-team point p,
    // facing the direction of attack, and recomputes every torso-frame entry.
    void SetMe(int unum, const Vector2f& p)
    {
        wm->mGameState.unum = unum;
        me = W(p);
        wm->Rotation2D = side == TI_RIGHT ? Vector2f(-1, 0) : Vector2f(1, 0);
        wm->mRobotPartMatrixMap[PART_BODY].SetPos(V3(me, 0.35f));
        wm->mTeammatePos[unum - 1] = V3(me, 0.35f);
        // All hundred seen-counts are cleared, so heads and feet count as unseen; then one flag is
        // marked seen.
        for (int v = 0; v < 100; ++v) wm->vo_loc_num[v] = 0;
        wm->vo_loc_num[FLAG_1_L] = 1;
        Relocalise();
    }

    void Relocalise()
    {
        // Recomputes torso entries from world entries after the robot moves. It covers placed
        // players and the vision objects with enum values 0 to 8, then forces the robot's own
        // team-mate entry to (0, 0, 0).
        const int self = wm->mGameState.unum - 1;
        for (int i = 0; i < 9; ++i)
        {
            if (wm->mTeammatePos[i].z() != -1)
                wm->mTeammateLocalPos[i] = V3(ToLocal(Vector2f(wm->mTeammatePos[i].x(), wm->mTeammatePos[i].y())));
            if (wm->mOpponentPos[i].z() != -1)
                wm->mOpponentLocalPos[i] = V3(ToLocal(Vector2f(wm->mOpponentPos[i].x(), wm->mOpponentPos[i].y())));
        }
        wm->mTeammateLocalPos[self] = Vector3f(0, 0, 0);
        for (int v = 0; v < 9; ++v)
        {
            const Vector3f r = wm->mVisionSenseMap[static_cast<VisionObject>(v)].realPos;
            wm->mVisionSenseMap[static_cast<VisionObject>(v)].localPos = V3(ToLocal(Vector2f(r.x(), r.y())), r.z());
        }
    }

    void SetMate(int n, float x, float y)
    {
        // The world entry gets torso height 0.35 and the torso entry height 0. Both use the
        // current me, so later SetMe calls keep them consistent through Relocalise.
        wm->mTeammatePos[n - 1] = V3(W(x, y), 0.35f);
        wm->mTeammateLocalPos[n - 1] = V3(ToLocal(W(x, y)));
    }

    void SetOpp(int n, float x, float y)
    {
        wm->mOpponentPos[n - 1] = V3(W(x, y), 0.35f);
        wm->mOpponentLocalPos[n - 1] = V3(ToLocal(W(x, y)));
    }

    void SetBall(float x, float y)
    {
        // The ball goes in through SetBallPos and into the vision map at height 0.04.
        Vector3f b = V3(W(x, y), 0.04f);
        wm->SetBallPos(b);
        wm->mVisionSenseMap[BALL].realPos = b;
        wm->mVisionSenseMap[BALL].localPos = V3(ToLocal(W(x, y)), 0.04f);
    }

    // Torso-frame entries set directly.
    void SetLocal(VisionObject vo, float x, float y, float z = 0)
    {
        // Only the torso entry changes, so a later Relocalise overwrites it for vision objects
        // whose enum value is below 9.
        wm->mVisionSenseMap[vo].localPos = Vector3f(x, y, z);
    }
    // Only the torso entry is set. An unplaced player's world entry keeps z -1, so Relocalise
    // leaves this entry alone.
    void SetOppLocal(int n, float x, float y) { wm->mOpponentLocalPos[n - 1] = Vector3f(x, y, 0); }
    void SetMateLocal(int n, float x, float y) { wm->mTeammateLocalPos[n - 1] = Vector3f(x, y, 0); }
};

inline const char* SideName(TTeamIndex t) { return t == TI_RIGHT ? "right" : "left"; }

inline testing::AssertionResult Near2(const Vector2f& v, float x, float y, float tol)
{
    // Each component must lie within tol on its own; the failure message shows the actual and
    // expected pair.
    if (std::fabs(v.x() - x) <= tol && std::fabs(v.y() - y) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << v.x() << ", " << v.y() << ") is not (" << x << ", " << y << ")";
}

#define EXPECT_VEC2_NEAR(v, x, y, tol) EXPECT_TRUE(Near2((v), (x), (y), (tol)))

#endif
