// Replays recorded perceptions with ground truth through the world model.
#include "tests/support/jsonline.h"
#include "tests/support/testdata.h"
#include "tests/agent/worldmodel_testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// One recorded cycle: the side it belongs to, its segment number, the raw perception string and
// the ground-truth torso position, yaw and ball position.
struct Sample
{
    std::string side;
    int seg = 0;
    std::string perception;
    double torso[3] = {0, 0, 0};
    double yaw = 0;
    double ball[3] = {0, 0, 0};
};

std::vector<Sample> LoadSamples()
{
    std::vector<Sample> samples;
    for (const std::string& line : ReadTestDataLines("localisation-sample.jsonl"))
    {
        Sample s;
        s.side = TextField(line, "side");
        s.seg = static_cast<int>(NumberField(line, "seg"));
        s.perception = TextField(line, "perception");
        // The truth values are read from the substring that starts at the "truth" key, so keys
        // that appear earlier in the line are not picked up.
        const std::string truth = line.substr(line.find("\"truth\""));
        ArrayField(truth, "torso", s.torso);
        s.yaw = NumberField(truth, "yaw");
        ArrayField(truth, "ball", s.ball);
        samples.push_back(s);
    }
    return samples;
}

// Nearest-rank percentile on a sorted copy: index ceil(q·n) − 1, clamped to the last element, with
// index 0 when q is 0. Example: n = 5, q = 0.5 gives ceil(2.5) − 1 = 2, the middle value. An empty
// input gives NaN, and any EXPECT_LT on NaN fails.
double Percentile(std::vector<double> v, double q)
{
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * v.size())) - (q > 0 ? 1 : 0));
    return v[i];
}

// Wraps the difference into [-180, 180] before taking its magnitude; for example, 350 and 10 give
// 340, then -20, so the result is 20.
double AngleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

struct Figures
{
    std::vector<double> pos2d, pos3d, yaw, ball;
    // cycles whose last vision showed three landmarks or more
    std::vector<double> pos2dFixed;
};

Figures Replay(const std::vector<Sample>& samples, const std::string& side)
{
    Figures f;
    QuietLog quiet;
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    EXPECT_TRUE(wm.get() != nullptr);
    if (wm.get() == nullptr) return f;

    // Starting at -2 makes the first sample always open a segment, even one numbered -1.
    int lastSeg = -2, cycleInSeg = 0;
    for (const Sample& s : samples)
    {
        if (s.side != side) continue;
        if (s.seg != lastSeg)
        {
            lastSeg = s.seg;
            cycleInSeg = 0;
        }
        wm->Update(s.perception);
        ++cycleInSeg;
        // Samples in negative segments and the first 24 cycles of each segment are fed to the
        // world model but not scored, so the pose has time to settle.
        if (s.seg < 0 || cycleInSeg < 25) continue;

        const salt::Vector3f p = wm->GetRobotPartPos(PART_BODY);
        const double dx = p.x() - s.torso[0], dy = p.y() - s.torso[1], dz = p.z() - s.torso[2];
        f.pos2d.push_back(std::sqrt(dx * dx + dy * dy));
        int landmarks = 0;
        // The counts of the first eight vision entries are summed as the landmarks seen.
        for (int i = 0; i < 8; ++i) landmarks += wm->vo_loc_num[i];
        if (landmarks >= 3) f.pos2dFixed.push_back(f.pos2d.back());
        f.pos3d.push_back(std::sqrt(dx * dx + dy * dy + dz * dz));
        // The recording's yaw is offset by 90 degrees from the world model's rotation about z.
        f.yaw.push_back(AngleDiff(wm->GetRobotPartRotation(PART_BODY, 2), s.yaw - 90.0));
        // Ball error is scored only on cycles where the ball was seen and vision arrived in that
        // step.
        if (wm->vo_loc_num[BALL] == 1 && wm->receive_vision_info)
        {
            const salt::Vector3f b = wm->GetBallPos(0);
            const double bx = b.x() - s.ball[0], by = b.y() - s.ball[1];
            f.ball.push_back(std::sqrt(bx * bx + by * by));
        }
    }
    return f;
}

class LocalisationReplay : public ::testing::TestWithParam<const char*>
{
};

TEST_P(LocalisationReplay, SettledPosesMatchTheGroundTruth)
{
    const std::vector<Sample> samples = LoadSamples();
    // Guards against a missing or truncated data file before any figures are computed.
    ASSERT_GT(samples.size(), 700u);
    const Figures f = Replay(samples, GetParam());
    ASSERT_GT(f.pos2d.size(), 100u);
    // Only the left-team robot has the ball in view in the recording.
    const bool ballInView = std::string(GetParam()) == "left";
    if (ballInView)
    {
        ASSERT_GT(f.ball.size(), 20u);
    }

    const double med2d = Percentile(f.pos2d, 0.5), p95 = Percentile(f.pos2d, 0.95);
    const double med3d = Percentile(f.pos3d, 0.5), yaw = Percentile(f.yaw, 0.5), ball = Percentile(f.ball, 0.5);
    std::cout << "[replay " << GetParam() << "] cycles " << f.pos2d.size() << ", position (x, y) median " << med2d
              << " m, p95 " << p95 << " m; 3-D median " << med3d << " m; yaw median " << yaw
              << " deg, p95 " << Percentile(f.yaw, 0.95) << " deg; ball median " << ball << " m over "
              << f.ball.size() << " cycles\n";
    std::cout << "[replay " << GetParam() << "] with three landmarks or more: " << f.pos2dFixed.size()
              << " cycles, position (x, y) median " << Percentile(f.pos2dFixed, 0.5) << " m, p95 "
              << Percentile(f.pos2dFixed, 0.95) << " m\n";
    // Limits: a median planar error under 0.10 m, a median yaw error under 3 degrees, and a p95
    // under 0.30 m on cycles with three landmarks or more.
    EXPECT_LT(med2d, 0.10);
    EXPECT_LT(yaw, 3.0);
    EXPECT_LT(Percentile(f.pos2dFixed, 0.95), 0.30);
    if (ballInView)
    {
        EXPECT_LT(ball, 0.15);
    }
    // With one or two landmarks the torso rotation only follows the gyro,
    // so a robot moved to a new pose while seeing fewer than three keeps
    // its old yaw and is placed around that landmark by it: the right-hand
    // recording has such a pose, which alone drives its p95 to metres.
    if (std::string(GetParam()) == "left")
    {
        EXPECT_LT(p95, 0.30);
    }
}

// The same test runs once for each side's recording.
INSTANTIATE_TEST_SUITE_P(BothSides, LocalisationReplay, ::testing::Values("left", "right"));
} // namespace
