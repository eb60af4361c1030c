// The world model's script functions as a script reaches them.
#include "tests/agent/worldmodel_testenv.h"
#include "framework/zeitgeist/scriptserver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Looks up the script command by name on the world model's class, packs the arguments into a
// parameter list and runs it with the model as its object, so each case goes through the same path
// a script would use.
float Call(WorldModel& wm, const std::string& fn, const std::vector<boost::any>& args)
{
    zeitgeist::ParameterList in;
    for (const boost::any& a : args) in.AddValue(a);
    zeitgeist::Class::TCmdProc proc = wm.GetClass()->GetCmdProc(fn);
    EXPECT_TRUE(proc != nullptr) << fn;
    // A missing command is already recorded as a failure, so 0 is returned instead of calling a
    // null procedure.
    if (proc == nullptr) return 0;
    zeitgeist::GCValue v = proc(&wm, in);
    // Every script function tested here answers a float, the bad-argument code -1000 included.
    EXPECT_EQ(v.GetType(), zeitgeist::GCValue::eFloat) << fn;
    return v.AsFloat();
}

// Sets one known value in each field the script functions read, so every case in the tests below
// has a value it can be traced to.
boost::shared_ptr<WorldModel> Filled()
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
    wm->mSimTime = 12.5f;
    wm->mGameState.match_time = 3.25f;
    wm->mHingeJointSenseMap[JID_LARM_2].angle = 42;
    // The torso is turned 0.5 rad about z, so the z rotation case expects 0.5 × 57.2958 ≈ 28.65
    // degrees, and its matrix row 0, column 3 holds the x position 1.
    salt::Matrix torso = salt::Matrix::RotationZ(0.5f);
    torso.SetPos(salt::Vector3f(1, 2, 0.4f));
    wm->mRobotPartMatrixMap[PART_BODY] = torso;
    // The left foot sits unturned at (1, 2, 0), so the world centre case adds the foot x 1 to the
    // centre x 0.01 and expects 1.01.
    salt::Matrix foot = salt::Matrix::GetIdentity();
    foot.SetPos(salt::Vector3f(1, 2, 0));
    wm->mRobotPartMatrixMap[PART_LFOOT] = foot;
    // Two history entries: the cases read the arguments as (coordinate, entry), so {2, 0} gives 3
    // and {0, 1} gives 4, and an entry past the end reads as (0, 0, -100).
    wm->mBallPos = {salt::Vector3f(1, 2, 3), salt::Vector3f(4, 5, 6)};
    wm->mBallVel = salt::Vector3f(0.1f, 0.2f, 0);
    wm->mGyroAngularVel = salt::Vector3f(7, 8, 9);
    wm->mBreakGoalPoint = salt::Vector3f(-10.5f, 0.3f, 0.1f);
    // Slot 1 is team-mate number 2, which is why the cases call getTeammatePos with {2, 1} and
    // expect -4.
    wm->mTeammatePos[1] = salt::Vector3f(-3, -4, 0.4f);
    wm->mLFForce = salt::Vector3f(0.5f, 0.25f, 22.6f);
    wm->mRFForce = salt::Vector3f(0, 0, 21);
    wm->mLFCenter = salt::Vector3f(0.01f, 0.02f, -0.01f);
    wm->mRFCenter = salt::Vector3f(0.03f, 0, 0);
    return wm;
}

// Extra arguments are ignored, a numeric string such as "2" is accepted as a number, and a joint
// that was never set answers 0.
TEST(WorldModelScript, ValuesOfGoodArguments)
{
    boost::shared_ptr<WorldModel> wm = Filled();
    const struct
    {
        const char* fn;
        std::vector<boost::any> args;
        float expect;
    } cases[] = {
        {"getSimTime", {}, 12.5f},
        {"getSimTime", {1, 2, 3}, 12.5f},
        {"getMatchTime", {std::string("x")}, 3.25f},
        {"getHJointAngle", {int(JID_LARM_2)}, 42},
        {"getHJointAngle", {int(JID_RLEG_6)}, 0},
        {"getRobotPartPos", {int(PART_BODY), 1}, 2},
        {"getRobotPartMatrix", {int(PART_BODY), 0, 3}, 1},
        {"getRobotPartMatrix", {int(PART_BODY), 3, 3}, 1},
        {"getRobotPartRotation", {int(PART_BODY), 2}, 0.5f * 57.29577951308232f},
        {"getRobotPartRotation", {int(PART_BODY), 3}, 0},
        {"getBallPos", {2, 0}, 3},
        {"getBallPos", {0, 1}, 4},
        {"getBallPos", {0, 5}, 0},
        {"getBallPos", {2, 5}, -100},
        {"getBallVel", {1}, 0.2f},
        {"getGyroAngularVel", {2}, 9},
        {"getBreakGoalPoint", {0}, -10.5f},
        {"getMyPos", {1}, 2},
        {"getTeammatePos", {2, 1}, -4},
        {"getLFForce", {2}, 22.6f},
        {"getRFForce", {2}, 21},
        {"getLFCenter", {1}, 0.02f},
        {"getRFCenter", {0}, 0.03f},
        {"getLFCenterWorld", {0}, 1.01f},
        {"getRFCenterWorld", {2}, 0},
        {"getLFForce", {std::string("2")}, 22.6f},
    };
    // The tolerance absorbs float rounding from the degree conversion and the foot-centre sum.
    for (const auto& c : cases) EXPECT_NEAR(Call(*wm, c.fn, c.args), c.expect, 1e-4) << c.fn;
}

// A wrong argument count, an index out of range or a non-numeric string each answer -1000 rather
// than failing the call.
TEST(WorldModelScript, BadArgumentsAnswerMinusThousand)
{
    boost::shared_ptr<WorldModel> wm = Filled();
    const struct
    {
        const char* fn;
        std::vector<boost::any> args;
    } cases[] = {
        {"getHJointAngle", {}},          {"getHJointAngle", {1, 2}},        {"getHJointAngle", {std::string("hj1")}},
        {"getRobotPartPos", {3}},        {"getRobotPartPos", {3, 0, 0}},    {"getRobotPartPos", {3, 3}},
        {"getRobotPartPos", {24, 0}},    {"getRobotPartMatrix", {3, 0}},    {"getRobotPartMatrix", {0, 0, 0}},
        {"getRobotPartMatrix", {3, 4, 0}}, {"getRobotPartMatrix", {3, 0, -1}}, {"getRobotPartRotation", {3}},
        {"getBallPos", {0}},             {"getBallPos", {3, 0}},            {"getBallPos", {0, -1}},
        {"getBallVel", {}},              {"getBallVel", {3}},               {"getGyroAngularVel", {-1}},
        {"getBreakGoalPoint", {0, 0}},   {"getMyPos", {2}},                 {"getTeammatePos", {0, 1}},
        {"getTeammatePos", {10, 1}},     {"getTeammatePos", {2, 3}},        {"getTeammatePos", {2}},
        {"getLFForce", {3}},             {"getRFForce", {-1}},              {"getLFCenter", {}},
        {"getRFCenter", {0, 1}},         {"getLFCenterWorld", {3}},         {"getRFCenterWorld", {std::string("z")}},
    };
    // The argument count tells apart cases that call the same function.
    for (const auto& c : cases) EXPECT_EQ(Call(*wm, c.fn, c.args), -1000.0f) << c.fn << " " << c.args.size();
}

// Only error-level messages reach the captured stream, and exactly one line is expected for each
// of the two failure paths.
TEST(WorldModelScript, MatrixErrorsAreLogged)
{
    boost::shared_ptr<WorldModel> wm = Filled();
    std::ostringstream log;
    QuietLog quiet;
    SharedApp().app->GetLog()->AddStream(&log, zeitgeist::LogServer::eError);
    EXPECT_EQ(wm->GetRobotPartMatrix(PART_HEAD, 4, 0), -1000.0f);
    // With the head removed from the map, the second call reaches the unknown-part report rather
    // than the index check.
    wm->mRobotPartMatrixMap.erase(PART_HEAD);
    EXPECT_EQ(wm->GetRobotPartMatrix(PART_HEAD, 0, 0), -1000.0f);
    // The log is flushed before the stream is removed; otherwise its text might not yet be in the
    // string.
    SharedApp().app->GetLog()->flush();
    SharedApp().app->GetLog()->RemoveStream(&log);
    EXPECT_EQ(log.str(), "(WorldModel) getRobotPartMatrix error!\n(WorldModel) unknown robot part!\n");
}

// Reaches the function through the script server by the node path under which the shared
// application registers this world model.
TEST(WorldModelScript, ScriptServerReachesTheFunctions)
{
    QuietLog quiet;
    boost::shared_ptr<zeitgeist::ScriptServer> script = SharedApp().Core()->GetScriptServer();
    boost::shared_ptr<WorldModel> wm =
        boost::dynamic_pointer_cast<WorldModel>(SharedApp().Core()->Get("/sys/server/orvex1/worldmodel"));
    ASSERT_TRUE(wm.get() != nullptr);
    // One history entry, so the arguments (1, 0) select y of entry 0 and the result is 2.
    wm->mBallPos = {salt::Vector3f(1, 2, 3)};
    zeitgeist::ParameterList args;
    args.AddValue(1);
    args.AddValue(0);
    zeitgeist::GCValue result;
    ASSERT_TRUE(script->CallFunction("/sys/server/orvex1/worldmodel", "getBallPos", args, result));
    const float y = result.AsFloat();
    EXPECT_EQ(y, 2.0f);
}
} // namespace
