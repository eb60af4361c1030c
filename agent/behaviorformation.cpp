// Init, beam and team messages, formations and the walk and kick challenges.
#include "behavior.h"
#include "worldmodel.h"
#include "../skill/action.h"
#include "../utils/define.h"
#include "../utils/geometry.h"

#include <cmath>
#include <sstream>

namespace
{
// Integer part of v, truncated toward zero and limited to +-limit.
long TruncLimited(float v, float limit)
{
    // Clamped before the cast because converting a float outside long's range is undefined; e.g.
    // 378.9 becomes 378.
    if (v > limit) v = limit;
    if (v < -limit) v = -limit;
    return static_cast<long>(v);
}

// Target of the kick-off formation for the left-hand team.
salt::Vector3f KickOffTarget(int unum)
{
    // Left-team coordinates by uniform number 1 to 9; any other number gets the origin.
    static const float kPos[9][2] = {{-9, 0},      {-1.8f, 0},    {-3, -2.5f}, {-3, 2.5f},   {-4.5f, 0},
                                     {-7, 2},      {-6.5f, 0},    {-8.5f, -2.5f}, {-8.5f, 2.5f}};
    if (unum < 1 || unum > 9) return salt::Vector3f(0, 0, 0);
    return salt::Vector3f(kPos[unum - 1][0], kPos[unum - 1][1], 0);
}

salt::Vector3f PrepareTarget(int unum)
{
    switch (unum)
    {
    // Only numbers 1 to 3 get a spot near the centre; the rest get the origin.
    case 1: return salt::Vector3f(-1.301f, 0, 0);
    case 2: return salt::Vector3f(-1.35f, 1.3f, 0);
    case 3: return salt::Vector3f(-1.35f, -1.3f, 0);
    default: return salt::Vector3f(0, 0, 0);
    }
}
} // namespace

std::string FormatSayMessage(const salt::Vector3f& ball, const salt::Vector3f& mate, long saycycle)
{
    // A NaN or infinite coordinate would give meaningless numbers, so the empty result makes
    // BehaviorSay append nothing.
    if (!std::isfinite(ball.x()) || !std::isfinite(ball.y()) || !std::isfinite(mate.x()) ||
        !std::isfinite(mate.y()))
        return std::string();

    // Hundredths of the ball position, truncated; limited so that they fit.
    float tx = static_cast<float>(TruncLimited(ball.x() * 100, 1e9f)) / 100;
    float ty = static_cast<float>(TruncLimited(ball.y() * 100, 1e9f)) / 100;
    // Example: ball (3.789, -1.234) gives tx 3.78, bx 3.28, ty -1.23, by -0.43; a y of exactly 0
    // goes to the +0.8 branch and gives 0.8.
    float bx = tx - 0.5f;
    float by = static_cast<float>(ty > 0 ? ty - 0.8 : ty + 0.8);

    long ix = TruncLimited((mate.x() + 10.5f) * 5 + 1, 1e6f);
    long iy = TruncLimited((mate.y() + 7) * 5 + 1, 1e6f);
    // The mate position is packed on a 0.2 m grid; e.g. mate (0, 0) gives ix 53, iy 36 and code 70
    // * 53 + 36 = 3746.
    long code = 70 * ix + iy;
    // For the non-negative counter kept by BehaviorSay, m runs from 1 to 9 and equals the reported
    // mate index plus one.
    long m = saycycle % 9 + 1;

    std::ostringstream o;
    o << "(say k," << static_cast<double>(bx) << "," << static_cast<double>(by) << "," << code << "," << m << ")";
    return o.str();
}

std::string FormatBeamMessage(float x, float y, float angle)
{
    std::ostringstream o;
    o << "(beam " << static_cast<double>(x) << " " << static_cast<double>(y) << " "
      << static_cast<double>(angle + 90) << ")";
    return o.str();
}

void Behavior::InitAgent()
{
    std::ostringstream o;
    o << "(init (unum " << gUnum << ")(teamname Orvex))";
    mCmdMsg = o.str();
}

void Behavior::Beam(const salt::Vector3f& pos, float angle)
{
    salt::Vector2f me = mWM->FlipView(mWM->GetMyPos2f());
    salt::Vector2f d = me - salt::Vector2f(pos.x(), pos.y());
    // A player already within 1.5 m of its spot is not beamed again, and no beam is sent during a
    // get-up.
    if (d.Length() < 1.5f) return;
    if (mActionType == ACTION_GETUP) return;
    mCmdMsg += FormatBeamMessage(pos.x(), pos.y(), angle);
    mBeamFlag = true;
}

void Behavior::BehaviorSay()
{
    // Only number 1 talks; saycycle rises on cycles 1, 11, 21 and so on, so each of the nine mates
    // is reported for ten cycles in turn.
    if (mWM->mGameState.unum != 1) return;
    unsigned int mate = static_cast<unsigned int>(saycycle % 9);
    mCmdMsg += FormatSayMessage(mWM->GetBallPos(0), mWM->GetTeammatePos(mate), saycycle);
    if (mCycle % 10 == 1) ++saycycle;
}

void Behavior::AttackFormation()
{
    salt::Vector3f pos = KickOffTarget(mWM->mGameState.unum);
    // The beam takes left-team coordinates as they are, while the walk target is flipped into the
    // world frame.
    Beam(pos, -90);
    RequestWalkTo(mWM->FlipView(MakeVector2f(pos)), salt::Vector2f(-5, 5));
}

void Behavior::AttackPrepare()
{
    salt::Vector3f pos = PrepareTarget(mWM->mGameState.unum);
    Beam(pos, -90);
    // The walk target lies 5 cm further along x than the beam spot.
    pos.x() = static_cast<float>(pos.x() + 0.05);
    RequestWalkTo(mWM->FlipView(MakeVector2f(pos)));
}

void Behavior::RequestWalkTo(const salt::Vector2f& target, const salt::Vector2f& errBnd)
{
    // The attack direction in the world frame is passed both as a world angle and, converted, as a
    // local direction.
    const float dir = mWM->FlipView(0.0f);
    mNewActionType = ACTION_WALK_TO;
    mParam = WalkToParam(mWM->CastPosInWorldToLocal(target), dir, mWM->CastAngleInWorldToLocalVec(dir), WALK_TO_POINT,
                         false, errBnd);
}

void Behavior::BehaviorKickChallenge()
{
    if (mWM->mGameState.play_mode != PM_BeforeKickOff)
    {
        mNewActionType = ACTION_KICK;
        // The kick parameter is the int 1 stored in boost::any.
        mParam = 1;
        return;
    }
    Beam(salt::Vector3f(-0.15f, 0.055f, 0), -90);
}

void Behavior::BehaviorWalkChallenge()
{
    if (mWM->mGameState.play_mode != PM_BeforeKickOff)
    {
        mNewActionType = ACTION_WALK_TO;
        // These values go to WalkToParam as given, without the world-to-local conversion
        // RequestWalkTo applies.
        mParam = WalkToParam(salt::Vector2f(-1, 0), 0, salt::Vector2f(0, 1), WALK_TO_POINT, true, salt::Vector2f(0, 0));
        return;
    }
    Beam(salt::Vector3f(-5, 0, 0), -90);
}
