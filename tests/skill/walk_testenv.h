// A walk-to node of its own in a fresh agent directory of the shared test
// application, with the world model, opponent model, leg kinematics and
// (unless left out) trajectory nodes it links to, and a cycle in which the
// leg joints reach what they were commanded.
#ifndef TESTS_SKILL_WALK_TESTENV_H
#define TESTS_SKILL_WALK_TESTENV_H

#include "agent/worldmodel.h"
#include "skill/walkto.h"
#include "tests/agent/worldmodel_testenv.h"
#include "utils/define.h"

#include <cmath>
#include <string>

struct WalkRig
{
    explicit WalkRig(bool withTrajectory = true)
    {
        static int count = 0;
        const std::string dir = gServerPath + gTeamName + "walk" + std::to_string(++count) + "/";
        boost::shared_ptr<zeitgeist::CoreContext> context = SharedApp().Core()->CreateContext();
        wm = boost::dynamic_pointer_cast<WorldModel>(context->New(gTeamName + "/WorldModel", dir + "worldmodel"));
        context->New(gTeamName + "/OppModel", dir + "oppmodel");
        context->New(gTeamName + "/Kinematics", dir + "kinematics");
        if (withTrajectory)
            traj = boost::dynamic_pointer_cast<Trajectory>(context->New(gTeamName + "/Trajectory", dir + "trajectory"));
        walk = boost::dynamic_pointer_cast<WalkTo>(context->New(gTeamName + "/WalkTo", dir + "walkto"));
        wm->CurrentCycle = 0;
    }

    // Robot at (x, y) in the world, facing the world direction dirDeg.
    void Place(float x, float y, float dirDeg)
    {
        salt::Matrix m = salt::Matrix::RotationZ(static_cast<float>((dirDeg - 90) * 0.017453292519943295));
        m.SetPos(salt::Vector3f(x, y, 0.35f));
        wm->mRobotPartMatrixMap[PART_BODY] = m;
    }

    // One cycle: the cycle counter advances, the skill reads the joints,
    // step runs, and every leg joint then stands where it was sent.
    template <class F>
    void Cycle(F step)
    {
        ++wm->CurrentCycle;
        walk->StartCycle();
        step();
        for (int id = JID_LLEG_1; id <= JID_RLEG_6; ++id)
            wm->mHingeJointSenseMap[JointID(id)].angle +=
                static_cast<float>(walk->mJVel[id] * walk->mSlowGain * 57.29577951308232);
    }

    // Leg joints standing in the first pose of the start pattern.
    void StandInPreparePose()
    {
        walk->StartCycle();
        walk->PrepareReached();
        for (int k = 0; k < 6; ++k)
        {
            wm->mHingeJointSenseMap[JointID(JID_LLEG_1 + 2 * k)].angle =
                static_cast<float>(walk->mIKJAngleLeft[k] * 57.29577951308232);
            wm->mHingeJointSenseMap[JointID(JID_RLEG_1 + 2 * k)].angle =
                static_cast<float>(walk->mIKJAngleRight[k] * 57.29577951308232);
        }
    }

    bool LegsCommanded() const
    {
        for (int id = JID_LLEG_1; id <= JID_RLEG_6; ++id)
            if (walk->mJVel[id] != 0) return true;
        return false;
    }

    boost::shared_ptr<WorldModel> wm;
    boost::shared_ptr<Trajectory> traj;
    boost::shared_ptr<WalkTo> walk;
};

#endif
