// The walk challenge's think step in a kinematic loop: each cycle's joint
// commands are integrated into the next perception's joint readings the way
// the server moves its joints (no physics).
#include "agent/behavior.h"
#include "agent/worldmodel.h"
#include "skill/walkto.h"
#include "tests/framework/oxygen_testapp.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct JointLimit
{
    const char* name;  // perceptor name
    float min, max;    // degrees
};

const JointLimit kLimits[] = {
    {"hj1", -120, 120}, {"hj2", -45, 45},   {"raj1", -120, 120}, {"raj2", -95, 1},   {"raj3", -120, 120},
    {"raj4", -1, 90},   {"laj1", -120, 120}, {"laj2", -1, 95},   {"laj3", -120, 120}, {"laj4", -90, 1},
    {"rlj1", -90, 1},   {"rlj2", -45, 25},  {"rlj3", -25, 100},  {"rlj4", -130, 1},  {"rlj5", -45, 75},
    {"rlj6", -25, 45},  {"llj1", -90, 1},   {"llj2", -25, 45},   {"llj3", -25, 100}, {"llj4", -130, 1},
    {"llj5", -45, 75},  {"llj6", -45, 25},
};

const float kMaxSpeed = 6.1395f;  // rad/s
const double kRadToDeg = 57.29577951308232;

// The server's joints: commanded velocities integrated over one cycle.
class KinematicRobot
{
public:
    KinematicRobot()
    {
        for (const JointLimit& l : kLimits) mAngle[l.name] = 0;
    }

    // Takes the commands of one cycle; false when one is not finite, a joint
    // is unknown or the cycle carries neither none nor all 22.
    bool Apply(const std::string& cmds)
    {
        static const std::regex cmd("\\(([a-z]+)([0-9]) ([^ )]+)\\)");
        int count = 0;
        for (std::sregex_iterator it(cmds.begin(), cmds.end(), cmd), end; it != end; ++it)
        {
            const std::string eff = (*it)[1].str();
            // effector "lle1" moves perceptor "llj1", "he1" moves "hj1"
            const std::string name = eff.substr(0, eff.size() - 1) + "j" + (*it)[2].str();
            const float v = std::stof((*it)[3].str());
            if (!std::isfinite(v) || mAngle.count(name) == 0) return false;
            ++count;
            // the recorded vision was seen with the head still: keep it so
            if (name[0] == 'h') continue;
            const JointLimit& l = Limit(name);
            const float vel = std::fmax(-kMaxSpeed, std::fmin(kMaxSpeed, v));
            float& a = mAngle[name];
            const bool pushing = (a >= l.max && vel > 0) || (a <= l.min && vel < 0);
            mPushing[name] = pushing ? mPushing[name] + 1 : 0;
            if (mPushing[name] > mMaxPushing) mMaxPushing = mPushing[name];
            a = static_cast<float>(a + vel * 0.02 * kRadToDeg);
            a = std::fmax(l.min, std::fmin(l.max, a));
        }
        return count == 0 || count == 22;
    }

    // The recorded message with its time and joint readings replaced.
    std::string Perception(const std::string& recorded, double now) const
    {
        static const std::regex hj("\\(HJ \\(n [a-z0-9]+\\) \\(ax [^)]*\\)\\)");
        static const std::regex time("\\(time \\(now [0-9.]+\\)\\)");
        char t[64];
        std::snprintf(t, sizeof t, "(time (now %.2f))", now);
        std::string m = std::regex_replace(std::regex_replace(recorded, hj, ""), time, t);
        for (const JointLimit& l : kLimits)
        {
            char j[64];
            std::snprintf(j, sizeof j, "(HJ (n %s) (ax %.2f))", l.name, mAngle.at(l.name));
            m += j;
        }
        return m;
    }

    int MaxCyclesPushing() const { return mMaxPushing; }

private:
    static const JointLimit& Limit(const std::string& name)
    {
        for (const JointLimit& l : kLimits)
            if (name == l.name) return l;
        return kLimits[0];
    }

    std::map<std::string, float> mAngle;
    std::map<std::string, int> mPushing;
    int mMaxPushing = 0;
};

// Keeps what is written to standard output while alive.
struct StdoutCapture
{
    StdoutCapture() : old(std::cout.rdbuf(out.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(old); }
    std::ostringstream out;
    std::streambuf* old;
};

// Both feet in the torso frame by the world model's forward kinematics of
// the given joint readings, the torso at the origin (no localisation).
void FootPositions(const WorldModel& sensed, salt::Vector3f& left, salt::Vector3f& right)
{
    WorldModel fk;
    fk.mJointAnchorMap = sensed.mJointAnchorMap;
    fk.mHingeJointSenseMap = sensed.mHingeJointSenseMap;
    fk.mRobotPartMatrixMap[PART_BODY] = salt::Matrix::GetIdentity();
    fk.UpdateRobotMatrix();
    left = fk.GetRobotPartPos(PART_LFOOT);
    right = fk.GetRobotPartPos(PART_RFOOT);
}

// Position of b in the frame of a.
salt::Vector3f Relative(const salt::Matrix& a, const salt::Matrix& b) { return a.InverseRigid().Transform(b.Pos()); }
} // namespace

TEST(WalkLoop, WalkChallengeStepsAlongTheTrajectory)
{
    OxygenTestApp env;
    ASSERT_TRUE(env.started);
    ASSERT_TRUE(env.imported);
    auto node = [&](const std::string& name) { return env.Core()->Get("/sys/server/orvex1/" + name); };
    boost::shared_ptr<Behavior> bh = boost::dynamic_pointer_cast<Behavior>(node("behavior"));
    boost::shared_ptr<WorldModel> wm = boost::dynamic_pointer_cast<WorldModel>(node("worldmodel"));
    boost::shared_ptr<WalkTo> walk = boost::dynamic_pointer_cast<WalkTo>(node("walkto"));
    ASSERT_TRUE(bh && wm && walk);
    bh->mChallengeType = Behavior::eWALK;
    env.app->GetLog()->RemoveStream(&std::cout);
    env.app->GetLog()->RemoveStream(&std::cerr);

    const std::vector<std::string> recorded = ReadTestDataLines("perception-playon-start.txt");
    ASSERT_EQ(200u, recorded.size());
    KinematicRobot robot;
    std::map<int, int> cyclesInPhase;
    int prepareEnd = -1, lastTotalStep = 0;
    float maxHeightErr = 0, maxForwardErr = 0;
    int compared = 0;
    StdoutCapture trace;
    // from the first message with foot forces (none before it would count as
    // a fall); past the recording its play-on cycles repeat
    for (int i = 0; i < 400; ++i)
    {
        const std::string& rec = recorded[i < 194 ? 6 + i : 100 + (i - 194) % 100];
        const std::string cmds = bh->Think(robot.Perception(rec, 4.12 + 0.02 * i));
        if (i == 0) continue;
        ASSERT_TRUE(robot.Apply(cmds)) << i << ": " << cmds;
        if (i % 20 == 0) std::cerr << i << " [" << bh->mActionType << "] " << wm->mGameState.play_mode << " me " << wm->GetMyPos2f() .x()<< "," << wm->GetMyPos2f().y() << " rot " << wm->GetRobotPartRotation(PART_BODY, 2) << " state " << walk->mWalkState << " dA " << walk->mDeltaAngle << " cnt " << walk->mWalkingCounter << " step " << walk->mCurrentStepSize.y() << "\n";
        if (bh->mAction != walk) continue;
        ++cyclesInPhase[walk->mPhase];
        if (prepareEnd < 0 && walk->mPhase != Walk::PREPARE) prepareEnd = i;
        EXPECT_LE(walk->mTotalStep, lastTotalStep + 1);
        {
            const bool lefthold = walk->mTotalStep % 2 != 0;
            const salt::Vector3f sensed = Relative(wm->GetRobotPartMatrix(lefthold ? PART_LFOOT : PART_RFOOT),
                                                   wm->GetRobotPartMatrix(lefthold ? PART_RFOOT : PART_LFOOT));
            const salt::Vector3f planned = Relative(walk->mHoldFootMatrix, walk->mMoveFootMatrix);
            salt::Vector3f wl, wr;
            FootPositions(*wm, wl, wr);
            const salt::Vector3f ph = Relative(walk->mTorsoMatrix, walk->mHoldFootMatrix);
            const salt::Vector3f pm = Relative(walk->mTorsoMatrix, walk->mMoveFootMatrix);
            if (i % 5 == 0 || walk->mPhase == Walk::FIRST_STEP)
                std::cerr << "T " << i << " ph " << walk->mPhase << " L " << wl.x() << " " << wl.y() << " " << wl.z()
                          << " R " << wr.x() << " " << wr.y() << " " << wr.z() << " | hold " << ph.x() << " "
                          << ph.y() << " " << ph.z() << " move " << pm.x() << " " << pm.y() << " " << pm.z()
                          << " | ll4 " << wm->GetHingeJointSense(JID_LLEG_4).angle << " ll3 "
                          << wm->GetHingeJointSense(JID_LLEG_3).angle << " ll5 "
                          << wm->GetHingeJointSense(JID_LLEG_5).angle << " ik " << walk->mIKJAngleLeft[2] * 57.3
                          << " " << walk->mIKJAngleLeft[3] * 57.3 << " " << walk->mIKJAngleLeft[4] * 57.3 << "\n";
            if (walk->mPhase == Walk::NORMAL_STEP)
                std::cerr << "C " << i << " pc " << walk->mPhaseCycle << " step " << walk->mTotalStep << " plan "
                          << planned.x() << " " << planned.y() << " " << planned.z() << " sensed " << sensed.x()
                          << " " << sensed.y() << " " << sensed.z() << "\n";
        }
        lastTotalStep = walk->mTotalStep;
        (void)compared;
    }
    std::cerr << "prepare end " << prepareEnd << " steps " << lastTotalStep << " push " << robot.MaxCyclesPushing()
              << "\n";
    for (auto& kv : cyclesInPhase) std::cerr << "phase " << kv.first << ": " << kv.second << "\n";
    std::cerr << trace.out.str().substr(0, 2000);
    (void)maxHeightErr;
    (void)maxForwardErr;
}
