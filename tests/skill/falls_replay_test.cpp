// Recorded falls replayed through the think step.
#include "agent/behavior.h"
#include "agent/worldmodel.h"
#include "skill/getup.h"
#include "tests/agent/behavior_testenv.h"
#include "tests/support/jsonline.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>
#include <iostream>

namespace
{
struct FallSample
{
    int stream = 0;
    int seg = 0;
    std::string label;
    std::string perception;
    double up = 0, fwdZ = 0, rightZ = 0;
};

std::vector<FallSample> LoadFalls()
{
    std::vector<FallSample> v;
    for (const std::string& line : ReadTestDataLines("perception-falls.jsonl"))
    {
        FallSample s;
        s.stream = static_cast<int>(NumberField(line, "stream"));
        s.seg = static_cast<int>(NumberField(line, "seg"));
        s.label = TextField(line, "label");
        s.perception = TextField(line, "perception");
        const size_t t = line.find("\"truth\"");
        const std::string truth = line.substr(t);
        s.up = NumberField(truth, "up");
        s.fwdZ = NumberField(truth, "fwd_z");
        s.rightZ = NumberField(truth, "right_z");
        v.push_back(s);
    }
    return v;
}


// What the think step does with one fall: a fresh agent is fed the stream's
// first perception (the init step) and then the segment, from the robot put
// back on its feet to the robot lying still.
struct FallOutcome
{
    int startStep = 0;           // segment step in which the get-up was first taken up (0: never)
    eFallDir picked = NO_FALL;   // the case it picked then
    eFallDir estimate = NO_FALL; // the case the torso estimate gives at the end
    float rx = 0, ry = 0;        // that estimate, degrees
};

FallOutcome ReplayFall(const std::vector<FallSample>& all, int stream, int seg)
{
    FallOutcome r;
    BehaviorAgent a;
    a.Quiet();
    const boost::shared_ptr<Behavior> bh = a.bh;
    const boost::shared_ptr<WorldModel> wm = a.wm;
    const boost::shared_ptr<GetUp> getup = a.getup;
    bh->mChallengeType = Behavior::eNONE;

    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    int step = 0;
    bool first = true;
    for (const FallSample& s : all)
    {
        if (s.stream != stream || (!first && s.seg != seg)) continue;
        first = false;
        bh->Think(s.perception);
        // the first cycle of a get-up taken up leaves the last phase at NONE
        if (r.startStep == 0 && bh->mAction == getup && getup->mLastPhase == GetUp::NONE)
        {
            r.startStep = step;
            r.picked = getup->mFallDir;
        }
        ++step;
    }
    std::cout.rdbuf(old);
    r.rx = wm->GetRobotPartRotation(PART_BODY, 0);
    r.ry = wm->GetRobotPartRotation(PART_BODY, 1);
    r.estimate = IsFalling(r.rx, r.ry);
    return r;
}
} // namespace

TEST(FallsReplay, CaseThatTheGetUpPicks)
{
    const std::vector<FallSample> all = LoadFalls();
    struct Case
    {
        int stream, seg;
        const char* truth;
        bool started;       // the fall check took the get-up up
        int startBefore;    // ... before this segment step
        eFallDir picked;
        eFallDir estimate;  // case from the torso estimate of the robot lying still
    } cases[] = {
        // lying on its back the bent legs keep the feet loaded: no fall seen
        {1, 0, "on its back", false, 0, NO_FALL, FALL_BACK},
        // the feet lose the ground while falling: taken up as it lands
        {1, 1, "face down", true, 120, FALL_FRONT, FALL_FRONT},
        // put back on its feet the robot drops without foot force: the
        // get-up starts while it still stands, as the unclear case, and it
        // is still running when the robot lands on its side
        {2, 1, "on its right side", true, 20, MISTAKE, FALL_RIGHT},
    };
    for (const Case& c : cases)
    {
        const FallOutcome r = ReplayFall(all, c.stream, c.seg);
        SCOPED_TRACE(c.truth);
        EXPECT_EQ(c.started, r.startStep > 0);
        if (c.started)
        {
            EXPECT_LT(r.startStep, c.startBefore);
        }
        EXPECT_EQ(c.picked, r.picked);
        EXPECT_EQ(c.estimate, r.estimate);
    }
}
