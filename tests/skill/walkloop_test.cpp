// The walk challenge's think step in a kinematic loop: each cycle's joint
// commands are integrated into the next perception's joint readings the way
// the server moves its joints (no physics).
#include "agent/behavior.h"
#include "agent/worldmodel.h"
#include "skill/walkto.h"
#include "tests/agent/behavior_testenv.h"
#include "tests/skill/kinematicrobot.h"
#include "tests/support/capture.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using orvextest::KinematicRobot;
using orvextest::kRadToDeg;

// Both feet in the torso frame by the world model's forward kinematics of
// the given leg angles (degrees, by JointID), the torso at the origin.
void FootPositions(const WorldModel& measured, const float* legDeg, salt::Vector3f& left, salt::Vector3f& right)
{
    WorldModel fk;
    fk.mJointAnchorMap = measured.mJointAnchorMap;
    for (int id = JID_LLEG_1; id <= JID_RLEG_6; ++id) fk.mHingeJointSenseMap[JointID(id)].angle = legDeg[id];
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
    BehaviorAgent a;
    ASSERT_TRUE(a.env.started);
    ASSERT_TRUE(a.env.imported);
    const boost::shared_ptr<Behavior> bh = a.bh;
    const boost::shared_ptr<WorldModel> wm = a.wm;
    const boost::shared_ptr<WalkTo> walk = a.walkto;
    ASSERT_TRUE(bh && wm && walk);
    bh->mChallengeType = Behavior::eWALK;
    a.Quiet();

    const std::vector<std::string> recorded = ReadTestDataLines("perception-playon-start.txt");
    ASSERT_EQ(200u, recorded.size());
    KinematicRobot robot;
    orvextest::Capture trace;
    int prepareEnd = -1, firstStepCycles = 0, stepStart = -1, stepCount = 0;
    float maxTargetErr = 0, lastDsX = 0, maxStepIncrease = 0;
    float lastSensed[JOINT_NUM + 1] = {0}, lastTarget[JOINT_NUM + 1] = {0};
    bool havePrevious = false;
    std::map<int, std::string> jointName;
    for (const auto& kv : wm->mJointIDMap) jointName[kv.second] = kv.first;
    int wrongWay = 0;
    // from the first message with foot forces (none before it would count as
    // a fall); past the recording its play-on cycles repeat
    for (int i = 0; i < 320; ++i)
    {
        const std::string& rec = recorded[i < 194 ? 6 + i : 100 + (i - 194) % 100];
        const std::string cmds = bh->Think(robot.Perception(rec, 4.12 + 0.02 * i));
        ASSERT_TRUE(robot.Apply(cmds)) << i << ": " << cmds;
        if (bh->mAction != walk) continue;

        if (walk->mPhase == Walk::PREPARE)
        {
            ASSERT_LT(prepareEnd, 0) << i;
            continue;
        }
        if (prepareEnd < 0) prepareEnd = i;
        if (walk->mPhase == Walk::FIRST_STEP)
        {
            ++firstStepCycles;
            continue;
        }
        ASSERT_EQ(Walk::NORMAL_STEP, walk->mPhase) << i;

        // one step every n(0.11) = 6 cycles, the holding foot by parity
        const bool lefthold = walk->mTotalStep % 2 != 0;
        if (walk->mPhaseCycle == 6)
        {
            if (stepStart >= 0)
            {
                EXPECT_EQ(6, i - stepStart) << i;
            }
            EXPECT_EQ(++stepCount, walk->mTotalStep);
            stepStart = i;
            // the forward step grows gradually (after the small step back
            // every walk starts with)
            if (lastDsX > 0) maxStepIncrease = std::fmax(maxStepIncrease, walk->mDsX - lastDsX);
            lastDsX = walk->mDsX;
        }

        // the commanded leg targets put through the world model's forward
        // kinematics land on the trajectory's feet
        float ik[JOINT_NUM + 1] = {0};
        for (int k = 0; k < 6; ++k)
        {
            ik[JID_LLEG_1 + 2 * k] = static_cast<float>(walk->mIKJAngleLeft[k] * kRadToDeg);
            ik[JID_RLEG_1 + 2 * k] = static_cast<float>(walk->mIKJAngleRight[k] * kRadToDeg);
        }
        salt::Vector3f tl, tr;
        FootPositions(*wm, ik, tl, tr);
        const salt::Vector3f hold = Relative(walk->mTorsoMatrix, walk->mHoldFootMatrix);
        const salt::Vector3f move = Relative(walk->mTorsoMatrix, walk->mMoveFootMatrix);
        const salt::Vector3f& targetHold = lefthold ? tl : tr;
        const salt::Vector3f& targetMove = lefthold ? tr : tl;
        for (float e : {targetMove.y() - move.y(), targetMove.z() - move.z(), targetHold.y() - hold.y(),
                        targetHold.z() - hold.z()})
            maxTargetErr = std::fmax(maxTargetErr, std::fabs(e));

        // every leg joint turns toward the target commanded a cycle before
        for (int id = JID_LLEG_1; id <= JID_RLEG_6; ++id)
        {
            const float now = wm->GetHingeJointSense(JointID(id)).angle;
            const float err = lastTarget[id] - lastSensed[id];
            const bool held = KinematicRobot::AtLimit(jointName[id], lastSensed[id]);
            if (havePrevious && !held && std::fabs(err) > 1 && (now - lastSensed[id]) * err <= 0) ++wrongWay;
            lastSensed[id] = now;
            lastTarget[id] = ik[id];
        }
        havePrevious = true;
    }

    EXPECT_GT(prepareEnd, 0);
    EXPECT_EQ(7, firstStepCycles);  // n(0.11) + 1 cycles, the last one past Ts
    EXPECT_GE(stepCount, 25);
    EXPECT_LT(maxTargetErr, 0.01f);
    EXPECT_FLOAT_EQ(0.16f, walk->mDsX);
    EXPECT_LT(maxStepIncrease, 0.0101f);
    EXPECT_EQ(0, wrongWay);
    EXPECT_LE(robot.MaxCyclesPushing(), 3);
    EXPECT_EQ(std::string::npos, trace.Out().find("failed")) << trace.Out().substr(0, 500);
}
