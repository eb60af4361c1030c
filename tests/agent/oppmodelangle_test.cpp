/*
 * Checks the opponent model's choice of shooting and dribbling directions in scenes set wholly in
 * the torso frame. The ball, the opponent torsos and each opponent's two foot markers go in
 * through SetLocal and SetOppLocal, so no world position is involved and both team sides expect
 * the same vectors. GetBestShootAngles takes the sector edges in and is expected to return the
 * widest gap not covered by a foot span. GetBestDribbleAngles writes its outputs only for an
 * opponent in the corridor ahead.
 */
#include "oppmodel_testutil.h"

#include <vector>

namespace
{

// Each opponent has five vision objects starting at OPPONENT_1_LF, left foot first; for example,
// opponent 4's right foot is OPPONENT_1_LF + 16.
VisionObject Foot(int opp, bool left) { return static_cast<VisionObject>(OPPONENT_1_LF + 5 * (opp - 1) + (left ? 0 : 1)); }

struct Opp
{
    int n;
    Vector2f pos, lf, rf; // torso frame
};

struct ShootCase
{
    const char* name;
    Vector2f ball, d1, d2;
    std::vector<Opp> opps;
    // r1 and r2 are relative to the ball: in "ball off the torso" the feet are shifted by off, yet
    // the result is the unshifted r5.
    Vector2f r1, r2; // relative to the ball
};

TEST(OppModelShootAngles, WidestFreeGapOfTheSector)
{
    // at10 and at80 lie 3 m out, at 10 and 80 degrees to the right of ahead.
    const Vector2f l5(-0.435779f, 4.980973f), r5(0.435779f, 4.980973f); // 5 degrees either side of ahead
    const Vector2f at10(0.520945f, 2.954423f), at80(2.954423f, 0.520945f);
    const Vector2f off(0.5f, 1);
    // Take a sector from (-1, 1), 45 degrees left, to (2, 1), about 63 degrees right. An opponent
    // spanning ±5 degrees leaves gaps of 40 and about 58 degrees, so the right one wins. With (1,
    // 1) as the right edge both gaps are 40 degrees, and the first, left one wins.
    const std::vector<ShootCase> cases = {
        {"nobody in the sector", {0, 0}, {-1, 1}, {2, 1},
         {{1, {3, 0.5f}, {3, 0.4f}, {3, 0.6f}}, {2, {0, -3}, {-0.2f, -3}, {0.2f, -3}}},
         {-1, 1}, {2, 1}},
        {"one opponent: the wider right-hand gap", {0, 0}, {-1, 1}, {2, 1},
         {{4, {0, 5}, l5, r5}}, r5, {2, 1}},
        {"two equal gaps: the first", {0, 0}, {-1, 1}, {1, 1},
         {{4, {0, 5}, l5, r5}}, {-1, 1}, l5},
        {"ball off the torso", off, {-1, 1}, {2, 1},
         {{4, Vector2f(0, 5) + off, l5 + off, r5 + off}}, r5, {2, 1}},
        {"two overlapping spans merge", {0, 0}, {-1, 1}, {2, 1},
         {{1, {0.3f, 5}, {-0.2f, 5}, {0.8f, 5}}, {2, {-0.5f, 5}, {-0.9f, 5}, {-0.1f, 5}}},
         {0.8f, 5}, {2, 1}},
        // the second span's left edge runs along the first's: the union
        // takes the second span's own edge vector
        {"span covering the previous one", {0, 0}, {-1, 1}, {0.2f, 1},
         {{1, {0.05f, 4}, {-0.4f, 4}, {0.4f, 4}}, {2, {0, 2}, {-0.2f, 2}, {0.1f, 2}}},
         {-1, 1}, {-0.4f, 4}},
        {"span covers the left edge", {0, 0}, {-1, 1}, {2, 1},
         {{3, {-0.95f, 1}, {-1.2f, 1}, {-0.8f, 1}}}, {-0.8f, 1}, {2, 1}},
        // the last gap runs backward from 80 to 45 degrees and wins by its
        // unoriented 35 degrees over the first gap's 10
        {"span reaches past the right edge", {0, 0}, {0, 1}, {1, 1},
         {{5, {1.5f, 2.598076f}, at80, at10}}, at80, {1, 1}},
        {"spans cover the whole sector", {0, 0}, {-1, 1}, {1, 1},
         {{6, {0, 2}, {-1.5f, 1.5f}, {1.5f, 1.5f}}}, {-1, 1}, {1, 1}},
        {"a foot at the ball", {0, 0}, {-1, 1}, {2, 1},
         {{7, {0.2f, 3}, {0, 0}, {0.4f, 3}}}, {0.4f, 3}, {2, 1}},
    };
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const ShootCase& c : cases)
        {
            OppModelEnv env(side);
            env.SetLocal(BALL, c.ball.x(), c.ball.y());
            for (const Opp& o : c.opps)
            {
                env.SetOppLocal(o.n, o.pos.x(), o.pos.y());
                env.SetLocal(Foot(o.n, true), o.lf.x(), o.lf.y());
                env.SetLocal(Foot(o.n, false), o.rf.x(), o.rf.y());
            }
            // d1 and d2 go in as the sector edges and come back as the chosen gap.
            Vector2f d1 = c.d1, d2 = c.d2;
            env.om->GetBestShootAngles(d1, d2);
            EXPECT_VEC2_NEAR(d1, c.r1.x(), c.r1.y(), 1e-5) << c.name << " " << SideName(side);
            EXPECT_VEC2_NEAR(d2, c.r2.x(), c.r2.y(), 1e-5) << c.name << " " << SideName(side);
        }
}

TEST(OppModelDribbleAngles, WayPastTheNearestOpponentInTheCorridor)
{
    struct Case
    {
        const char* name;
        std::vector<Opp> opps;
        // (9, 9) is the starting value of both outputs, so expecting it means the call left them
        // untouched.
        Vector2f v1, v2; // (9, 9): unchanged
    };
    // The outputs change only for an opponent ahead, with x of 0.1 m (not 0.2), nearer than 3.5 m
    // and not at 0.3 m. v1 is then that opponent's foot with the smaller lateral offset, the left
    // foot on a tie.
    const std::vector<Case> cases = {
        {"opponent ahead", {{3, {0.1f, 2}, {0, 1.9f}, {0.2f, 1.9f}}}, {0, 1.9f}, {0.15f, 2}},
        {"too far", {{3, {0.1f, 3.6f}, {0, 3.5f}, {0.2f, 3.5f}}}, {9, 9}, {9, 9}},
        {"at 3.5 m", {{3, {0.1f, 3.5f}, {0, 3.4f}, {0.2f, 3.4f}}}, {9, 9}, {9, 9}},
        {"already at me", {{3, {0.1f, 0.3f}, {0, 0.2f}, {0.2f, 0.2f}}}, {9, 9}, {9, 9}},
        {"outside the corridor", {{3, {0.2f, 2}, {0.1f, 1.9f}, {0.3f, 1.9f}}}, {9, 9}, {9, 9}},
        {"behind me", {{3, {0, -1}, {-0.1f, -1}, {0.1f, -1}}}, {9, 9}, {9, 9}},
        {"the nearer of two; right foot inner",
         {{1, {0.1f, 2.5f}, {0, 2.4f}, {0.2f, 2.4f}}, {2, {-0.05f, 1.5f}, {-0.2f, 1.4f}, {0.1f, 1.45f}}},
         {0.1f, 1.45f}, {-0.15f, 1.5f}},
        {"feet equally far out: left foot", {{9, {0, 1}, {-0.1f, 0.9f}, {0.1f, 0.9f}}}, {-0.1f, 0.9f}, {0.15f, 1}},
        {"equal distances: the first", {{4, {0.1f, 2}, {0.05f, 1.9f}, {0.2f, 1.9f}}, {6, {-0.1f, 2}, {-0.3f, 1.9f}, {-0.02f, 1.9f}}},
         {0.05f, 1.9f}, {-0.15f, 2}},
    };
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            for (const Opp& o : c.opps)
            {
                env.SetOppLocal(o.n, o.pos.x(), o.pos.y());
                env.SetLocal(Foot(o.n, true), o.lf.x(), o.lf.y());
                env.SetLocal(Foot(o.n, false), o.rf.x(), o.rf.y());
            }
            // Both outputs start at (9, 9), so an untouched result can be told apart.
            Vector2f v1(9, 9), v2(9, 9);
            env.om->GetBestDribbleAngles(v1, v2);
            EXPECT_VEC2_NEAR(v1, c.v1.x(), c.v1.y(), 1e-6) << c.name << " " << SideName(side);
            EXPECT_VEC2_NEAR(v2, c.v2.x(), c.v2.y(), 1e-6) << c.name << " " << SideName(side);
        }
}

} // namespace
