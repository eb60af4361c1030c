/*
 * Base behaviour shared by the skills. Each cycle, StartCycle reads the sensed hinge angles from
 * the world model and zeroes the velocities. The skill's Execute then fills mJVel through
 * CalculateVel and helpers such as HoldArms or TurnNeck, and EndCycle turns mJVel into the joint
 * command text. With mUseMirror set, leg angles are swapped left for right on the way in and
 * velocities are swapped back on the way out, so a skill can be written for one side only. The
 * arrays are indexed by JointID, and entry 0 is unused.
 */
#include "action.h"
#include "../agent/oppmodel.h"
#include "../agent/worldmodel.h"
#include "../framework/zeitgeist/core.h"
#include "../framework/zeitgeist/node.h"
#include "../utils/agentdir.h"
#include "../utils/anglewrap.h"
#include "../utils/geometry.h"
#include "../utils/kinematics.h"

#include <climits>
#include <cmath>
#include <iostream>
#include <sstream>

namespace
{
const double kPi = 3.14159265358979323846;

float DegToRadF(float deg) { return static_cast<float>(deg * (kPi / 180.0)); }

// Joint command order: legs, arms, head; he1 is written negated.
struct JointCmd
{
    const char* text;
    JointID id;
};

// This order is the order the commands are sent, left then right joint of each pair.
const JointCmd kLegCmds[] = {
    {"(lle1 ", JID_LLEG_1}, {"(rle1 ", JID_RLEG_1}, {"(lle2 ", JID_LLEG_2}, {"(rle2 ", JID_RLEG_2},
    {"(lle3 ", JID_LLEG_3}, {"(rle3 ", JID_RLEG_3}, {"(lle4 ", JID_LLEG_4}, {"(rle4 ", JID_RLEG_4},
    {"(lle5 ", JID_LLEG_5}, {"(rle5 ", JID_RLEG_5}, {"(lle6 ", JID_LLEG_6}, {"(rle6 ", JID_RLEG_6},
};
const JointCmd kArmCmds[] = {
    {"(lae1 ", JID_LARM_1}, {"(rae1 ", JID_RARM_1}, {"(lae2 ", JID_LARM_2}, {"(rae2 ", JID_RARM_2},
    {"(lae3 ", JID_LARM_3}, {"(rae3 ", JID_RARM_3}, {"(lae4 ", JID_LARM_4}, {"(rae4 ", JID_RARM_4},
};

std::string FormatLegCommands(const float* vel)
{
    std::string s;
    for (const JointCmd& c : kLegCmds) s += c.text + FormatJointValue(vel[c.id]) + ")";
    return s;
}

std::string FormatArmCommands(const float* vel)
{
    std::string s;
    for (const JointCmd& c : kArmCmds) s += c.text + FormatJointValue(vel[c.id]) + ")";
    return s;
}

std::string FormatHeadCommands(const float* vel)
{
    return "(he2 " + FormatJointValue(vel[JID_HEAD_2]) + ")(he1 " + FormatJointValue(vel[JID_HEAD_1], true) + ")";
}
} // namespace

float CalculateVelFn(float curAngle, float angle, float maxVel)
{
    // A negative cap is rejected with a console message and a zero velocity instead of being
    // clamped.
    if (maxVel < 0)
    {
        std::cerr << "(CalculateVel) maxVel < 0 " << std::endl;
        return 0;
    }
    float d = NormalizeAngleDeg(angle - curAngle);
    // Clamps the wrapped error to ±maxVel degrees, then converts it to radians and multiplies by
    // 10. Example: current 10, target 50, maxVel 20; the error of 40 is clamped to 20, which is
    // 0.349 rad, times 10 gives 3.49.
    if (std::fabs(d) > maxVel) d = (d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f)) * maxVel;
    return DegToRadF(d) * 10;
}

salt::Vector2f CalculateLocalVecFn(const salt::Vector2f& vec, float bodyRotation)
{
    float a = DegToRadF(bodyRotation);
    float c = std::cos(a), s = std::sin(a);
    // For vec (1, 0), a rotation of 0 gives (1, 0) and a rotation of 90 gives (0, 1).
    return salt::Vector2f(vec.x() * c + vec.y() * s, vec.x() * s - vec.y() * c);
}

eFallDir IsFalling(float rx, float ry)
{
    // A NaN ry reports MISTAKE. The checks run in this order with 10-degree thresholds, so rx =
    // -20 with ry = 20 gives FALL_FRONT.
    if (std::isnan(ry)) return MISTAKE;
    if (rx < -10) return FALL_FRONT;
    if (ry < -10) return FALL_LEFT;
    if (ry > 10) return FALL_RIGHT;
    if (rx > 10) return FALL_BACK;
    return NO_FALL;
}

std::string FormatJointValue(float v, bool negate)
{
    // Example: 0.12345 scales to 123.45, truncates to 123 and prints as 0.123; -0.0019 truncates
    // to -1 and prints as -0.001.
    float scaled = v * 1000.0f;
    int milli = 0;
    // INT_MAX is not exactly representable as float: compare against 2^31.
    if (std::isfinite(scaled) && scaled > -2147483648.0f && scaled < 2147483648.0f) milli = static_cast<int>(scaled);
    float t = static_cast<float>(milli) / 1000.0f;
    if (negate) t = -t;
    std::ostringstream o;
    o << static_cast<double>(t);
    return o.str();
}

Action::Action()
    : mSimTime(0), mUseMirror(false), mIsDone(false), mStopSignal(false), mLastTime(-1), mLastHj1Vel(0),
      mBallFind(true), mFindCounter(0)
{
    // Runs to <= JOINT_NUM because the arrays have JOINT_NUM + 1 entries indexed by JointID.
    for (int i = 0; i <= JOINT_NUM; ++i) mJAngle[i] = mJVel[i] = 0;
    for (int i = 0; i < 6; ++i) mIKJAngleLeft[i] = mIKJAngleRight[i] = 0;
}

void Action::OnLink()
{
    const std::string dir = AgentDirectory(*this);
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    // Looks up the collaborators as nodes under this agent's directory; each missing one is
    // reported through LinkFailed, and its pointer stays empty.
    mWM = boost::dynamic_pointer_cast<WorldModel>(core->Get(dir + "/worldmodel"));
    mOppModel = boost::dynamic_pointer_cast<OppModel>(core->Get(dir + "/oppmodel"));
    if (!mOppModel) LinkFailed("skill/action", "mOppModel");
    if (!mWM) LinkFailed("skill/action", "mWM");
    mIK = boost::dynamic_pointer_cast<Kinematics>(core->Get(dir + "/kinematics"));
    if (!mIK) LinkFailed("skill/action", "mIK");
}

void Action::OnUnlink() { mWM.reset(); }

void Action::MirrorLegs(float* a)
{
    for (int i = 0; i < 6; ++i)
    {
        // Relies on each right-leg JointID directly following its left-leg ID, as kLegCmds pairs
        // them; the loop swaps six such pairs.
        int l = JID_LLEG_1 + 2 * i;
        std::swap(a[l], a[l + 1]);
    }
}

void Action::UpdateJAngles()
{
    // Starts at 1 because index 0 is not a joint.
    for (int id = 1; id <= JOINT_NUM; ++id) mJAngle[id] = mWM->GetHingeJointSense(static_cast<JointID>(id)).angle;
}

void Action::StartCycle()
{
    mSimTime = mWM->mSimTime;
    UpdateJAngles();
    // Velocities restart at zero each cycle, so any joint the skill does not set is sent a 0.
    for (int id = 1; id <= JOINT_NUM; ++id) mJVel[id] = 0;
    // Mirroring the angles here and the velocities in EndCycle keeps the skill's view consistent;
    // mUseMirror must not change between the two calls in a cycle.
    if (mUseMirror) MirrorLegs(mJAngle);
}

std::string FormatJointCommands(const float* vel)
{
    return FormatLegCommands(vel) + FormatArmCommands(vel) + FormatHeadCommands(vel);
}

std::string Action::FormatLegCmd() { return FormatLegCommands(mJVel); }

std::string Action::FormatArmCmd() { return FormatArmCommands(mJVel); }

std::string Action::FormatHeadCmd() { return FormatHeadCommands(mJVel); }

std::string Action::EndCycle()
{
    if (mUseMirror) MirrorLegs(mJVel);
    return FormatJointCommands(mJVel);
}

float Action::GetJointAngle(JointID id) const
{
    // -1000 marks an ID outside 1..JOINT_NUM and is not a real joint angle.
    if (id < 1 || id > JOINT_NUM) return -1000;
    return mJAngle[id];
}

void Action::CalculateVel(JointID id, float angle, float maxVel)
{
    mJVel[id] = CalculateVelFn(mJAngle[id], angle, maxVel);
}

void Action::HoldArms(float shoulderVel, float restVel)
{
    CalculateVel(JID_LARM_1, -90, shoulderVel);
    CalculateVel(JID_RARM_1, -90, shoulderVel);
    CalculateVel(JID_LARM_2, 5, restVel);
    CalculateVel(JID_RARM_2, -5, restVel);
    CalculateVel(JID_LARM_3, -90, restVel);
    CalculateVel(JID_RARM_3, 90, restVel);
    CalculateVel(JID_LARM_4, -60, restVel);
    CalculateVel(JID_RARM_4, 60, restVel);
}

void Action::DescendBody(float decay)
{
    CalculateVel(JID_LLEG_1, 0, 10);
    CalculateVel(JID_RLEG_1, 0, 10);
    CalculateVel(JID_LLEG_2, 0, 10);
    CalculateVel(JID_RLEG_2, 0, 10);
    // Each cap is a crouch angle scaled by decay, so with decay 1 a pitch joint at 0 may cover its
    // whole crouch offset in one cycle; decay 0.5 halves the caps, so the hip gets 19.8 degrees.
    CalculateVel(JID_LLEG_3, DESCEND_HIP_ANGLE, decay * 39.5973f);
    CalculateVel(JID_RLEG_3, DESCEND_HIP_ANGLE, decay * 39.5973f);
    CalculateVel(JID_LLEG_4, -DESCEND_KNEE_ANGLE, decay * 65.2445f);
    CalculateVel(JID_RLEG_4, -DESCEND_KNEE_ANGLE, decay * 65.2445f);
    CalculateVel(JID_LLEG_5, DESCEND_ANKLE_ANGLE, decay * 35.6472f);
    CalculateVel(JID_RLEG_5, DESCEND_ANKLE_ANGLE, decay * 35.6472f);
    CalculateVel(JID_LLEG_6, 0, 10);
    CalculateVel(JID_RLEG_6, 0, 10);
}

void Action::LiftRightLeg()
{
    CalculateVel(JID_LLEG_3, DESCEND_HIP_ANGLE, 100);
    CalculateVel(JID_LLEG_4, -DESCEND_KNEE_ANGLE, 100);
    CalculateVel(JID_LLEG_5, DESCEND_ANKLE_ANGLE, 100);
    // Each right-leg cap equals the magnitude of its target, so from 0 the joint may cover its
    // full target distance in one step.
    CalculateVel(JID_RLEG_3, 56.0302f, 56.0302f);
    CalculateVel(JID_RLEG_4, -103.83f, 103.83f);
    CalculateVel(JID_RLEG_5, 57.8003f, 57.8003f);
}

bool Action::CalIKJAngle(const salt::Matrix& body, const salt::Matrix& target, bool left)
{
    float* a = left ? mIKJAngleLeft : mIKJAngleRight;
    int first = left ? JID_LLEG_1 : JID_RLEG_1;
    // Seeds the solver with the leg's current angles converted from degrees to radians, taking
    // every second JointID from that side's first leg joint; the solved angles are written back
    // into the same array.
    for (int i = 0; i < 6; ++i) a[i] = static_cast<float>(mJAngle[first + 2 * i] * 0.017453292519943295);
    // a solution with an angle that is not finite counts as failed
    if (!mIK->IK_leg(body, target, a, left) || !AllFinite(a, 6))
    {
        std::cout << "(Action) CalIKJAngle failed!" << std::endl;
        return false;
    }
    return true;
}

salt::Vector2f Action::CalculateLocalVec(const salt::Vector2f& vec)
{
    // Adds 90 degrees to the body's rotation about its third axis before wrapping, then rotates
    // vec by that angle.
    float bodyRotation = NormalizeAngleDeg(mWM->GetRobotPartRotation(PART_BODY, 2) + 90);
    return CalculateLocalVecFn(vec, bodyRotation);
}

void Action::TurnNeck(bool flag_only, VisionObject vo)
{
    VisionSense& sense = mWM->mVisionSenseMap[vo];
    float theta = NormalizeAngleDeg(static_cast<float>(sense.theta));
    float phi = NormalizeAngleDeg(static_cast<float>(sense.phi));

    // vo counts as seen only when the world model reports exactly one sighting of it.
    bool seen = mWM->vo_loc_num[vo] == 1;
    if (seen)
    {
        mBallFind = true;
        mFindCounter = 0;
    }

    int n = 0;
    // n counts the landmarks, from FLAG_1_L to GOAL_2_R, that are seen this cycle.
    for (int i = FLAG_1_L; i <= GOAL_2_R; ++i)
        if (mWM->vo_loc_num[i] != 0) ++n;

    // At most one landmark sample per tenth of a second.
    int tenth = static_cast<int>(10.0f * mSimTime) % 10;
    if (tenth != mLastTime)
    {
        mLastTime = tenth;
        // Each sample is n − 1 clamped to 0..3, newest first, and at most ten samples are kept.
        int sample = n - 1;
        if (sample < 0) sample = 0;
        if (sample > 3) sample = 3;
        flagsee.insert(flagsee.begin(), sample);
        if (flagsee.size() > 10) flagsee.pop_back();
    }

    if (!flagsee.empty())
    {
        bool allZero = true;
        for (int v : flagsee)
            if (v != 0) allZero = false;
        // If every recent sample is 0, at most one landmark was in view each time, so vo is
        // ignored and only landmarks are looked for.
        if (allZero) flag_only = true;
    }

    if (seen && !flag_only)
    {
        // Within one degree of centre, both head joints stop.
        if (theta >= -1 && theta <= 1)
        {
            mJVel[JID_HEAD_1] = 0;
            mJVel[JID_HEAD_2] = 0;
            return;
        }
        mJVel[JID_HEAD_1] = CalculateVelFn(theta, 0, 100);
        // Tilt follows phi unless phi already lies in [-11, -10] degrees or the head tilt is at or
        // below -24.
        if ((phi < -11 || phi > -10) && mJAngle[JID_HEAD_2] > -24)
            mJVel[JID_HEAD_2] = CalculateVelFn(0, phi, 100);
        else
            mJVel[JID_HEAD_2] = 0;
        return;
    }
    // With only landmarks wanted and more than two in view, the head holds still.
    if (flag_only && n > 2)
    {
        mJVel[JID_HEAD_1] = 0;
        mJVel[JID_HEAD_2] = 0;
        return;
    }

    // Otherwise the head sweeps: tilt goes toward -24, and pan goes toward ±120 degrees, turning
    // at either end and keeping the last pan direction in between. While mLastHj1Vel is still 0,
    // the first sweep goes toward -120.
    mJVel[JID_HEAD_2] = CalculateVelFn(mJAngle[JID_HEAD_2], -24, 100);
    float y = mJAngle[JID_HEAD_1];
    float target;
    if (y < -119)
        target = 120;
    else if (y > 119)
        target = -120;
    else
        target = mLastHj1Vel > 0 ? 120.0f : -120.0f;
    float vel = CalculateVelFn(y, target, 100);
    mJVel[JID_HEAD_1] = vel;
    // A change of pan direction while vo is unseen counts as a failed sweep; after two, mBallFind
    // becomes false until vo is seen again.
    if (mLastHj1Vel * vel < 0 && !seen) ++mFindCounter;
    if (mFindCounter > 1) mBallFind = false;
    mLastHj1Vel = vel;
}
