// The server's joints without physics: each cycle's joint commands are
// integrated into the next perception's joint readings (velocity clamped,
// angle held at the joint's stops).
#ifndef TESTS_SKILL_KINEMATICROBOT_H
#define TESTS_SKILL_KINEMATICROBOT_H

#include "agent/worldmodel.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace orvextest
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
        mPushingNow.clear();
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
            if (pushing) mPushingNow.push_back(name);
            if (mPushing[name] > mMaxPushing)
            {
                mMaxPushing = mPushing[name];
                mMaxPushingJoint = name;
            }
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

    float Angle(const std::string& name) const { return mAngle.at(name); }
    // Every joint at its upper or lower stop.
    void ToStops(bool upper)
    {
        for (const JointLimit& l : kLimits) mAngle[l.name] = upper ? l.max : l.min;
    }
    // Joints the last commands pushed against their stop.
    const std::vector<std::string>& PushingNow() const { return mPushingNow; }
    int MaxCyclesPushing() const { return mMaxPushing; }
    // The joint that pushed against a stop longest.
    const std::string& MaxPushingJoint() const { return mMaxPushingJoint; }
    static bool AtLimit(const std::string& name, float a)
    {
        const JointLimit& l = Limit(name);
        return a <= l.min || a >= l.max;
    }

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
    std::string mMaxPushingJoint;
    std::vector<std::string> mPushingNow;
};

// Joints that one cycle's commands drive past a stop when every joint is
// sensed at its upper (or lower) stop: a target beyond the stop, whether or
// not the joint gets there. cycle() runs the skill and gives its commands;
// wm needs its joint table. Joints whose range exceeds half a turn are left
// out: from a stop the velocity law takes the short way to a far target.
template <class Cycle>
std::vector<std::string> PushingAtStops(WorldModel& wm, bool upper, Cycle cycle)
{
    KinematicRobot robot;
    robot.ToStops(upper);
    for (const JointLimit& l : kLimits) wm.mHingeJointSenseMap[wm.mJointIDMap[l.name]].angle = upper ? l.max : l.min;
    robot.Apply(cycle());
    std::vector<std::string> pushing;
    for (const JointLimit& l : kLimits)
        for (const std::string& name : robot.PushingNow())
            if (name == l.name && l.max - l.min <= 180) pushing.push_back(name);
    return pushing;
}

} // namespace orvextest

#endif
