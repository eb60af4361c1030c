// Vocabulary shared by every unit of the agent: joints, body parts,
// visible objects, perception records and constants.
#ifndef UTILS_DEFINE_H
#define UTILS_DEFINE_H

#include "../framework/salt/vector.h"
#include "../framework/soccer/soccertypes.h"
#include <string>

// Joint ids run 1 to 22, with no 0. After the two head joints, left and right alternate at each
// level: left arm 3, 5, 7, 9 and right arm 4, 6, 8, 10, then left leg 11 to 21 odd and right leg
// 12 to 22 even. JOINT_NUM (22) equals the largest id, so an array indexed directly by id needs
// JOINT_NUM + 1 slots.
enum JointID
{
    // JID_HEAD_2 takes 1 and JID_HEAD_1 takes 2, so any mapping by number must use these values
    // and not the suffixes.
    JID_HEAD_2 = 1,
    JID_HEAD_1 = 2,
    JID_LARM_1 = 3,
    JID_RARM_1 = 4,
    JID_LARM_2 = 5,
    JID_RARM_2 = 6,
    JID_LARM_3 = 7,
    JID_RARM_3 = 8,
    JID_LARM_4 = 9,
    JID_RARM_4 = 10,
    JID_LLEG_1 = 11,
    JID_RLEG_1 = 12,
    JID_LLEG_2 = 13,
    JID_RLEG_2 = 14,
    JID_LLEG_3 = 15,
    JID_RLEG_3 = 16,
    JID_LLEG_4 = 17,
    JID_RLEG_4 = 18,
    JID_LLEG_5 = 19,
    JID_RLEG_5 = 20,
    JID_LLEG_6 = 21,
    JID_RLEG_6 = 22,
};

// Body parts run 1 to 23, the last equal to PART_NUM; a zeroed RobotPart matches no enumerator.
enum RobotPart
{
    PART_HEAD = 1,
    PART_NECK = 2,
    PART_BODY = 3,
    PART_LSHOULDER = 4,
    PART_RSHOULDER = 5,
    PART_LUPPERARM = 6,
    PART_RUPPERARM = 7,
    PART_LELBOW = 8,
    PART_RELBOW = 9,
    PART_LLOWERARM = 10,
    PART_RLOWERARM = 11,
    PART_LHIP_1 = 12,
    PART_RHIP_1 = 13,
    PART_LHIP_2 = 14,
    PART_RHIP_2 = 15,
    PART_LTHIGH = 16,
    PART_RTHIGH = 17,
    PART_LSHANK = 18,
    PART_RSHANK = 19,
    PART_LANKLE = 20,
    PART_RANKLE = 21,
    PART_LFOOT = 22,
    PART_RFOOT = 23,
};

// Ids start at 0: four flags, four goal entries, the ball at 8, then five entries per player
// (HEAD, LLA, RLA, LF, RF). Teammate k's HEAD is 9 + 5(k - 1) and opponent k's is 54 + 5(k - 1);
// teammate 3 gives 19 and opponent 9 gives 94. The nine groups per side match gTeamSize, and the
// values total 99.
enum VisionObject
{
    FLAG_1_L = 0,
    FLAG_1_R = 1,
    FLAG_2_L = 2,
    FLAG_2_R = 3,
    GOAL_1_L = 4,
    GOAL_1_R = 5,
    GOAL_2_L = 6,
    GOAL_2_R = 7,
    BALL = 8,
    TEAMMATE_1_HEAD = 9,
    TEAMMATE_1_LLA = 10,
    TEAMMATE_1_RLA = 11,
    TEAMMATE_1_LF = 12,
    TEAMMATE_1_RF = 13,
    TEAMMATE_2_HEAD = 14,
    TEAMMATE_2_LLA = 15,
    TEAMMATE_2_RLA = 16,
    TEAMMATE_2_LF = 17,
    TEAMMATE_2_RF = 18,
    TEAMMATE_3_HEAD = 19,
    TEAMMATE_3_LLA = 20,
    TEAMMATE_3_RLA = 21,
    TEAMMATE_3_LF = 22,
    TEAMMATE_3_RF = 23,
    TEAMMATE_4_HEAD = 24,
    TEAMMATE_4_LLA = 25,
    TEAMMATE_4_RLA = 26,
    TEAMMATE_4_LF = 27,
    TEAMMATE_4_RF = 28,
    TEAMMATE_5_HEAD = 29,
    TEAMMATE_5_LLA = 30,
    TEAMMATE_5_RLA = 31,
    TEAMMATE_5_LF = 32,
    TEAMMATE_5_RF = 33,
    TEAMMATE_6_HEAD = 34,
    TEAMMATE_6_LLA = 35,
    TEAMMATE_6_RLA = 36,
    TEAMMATE_6_LF = 37,
    TEAMMATE_6_RF = 38,
    TEAMMATE_7_HEAD = 39,
    TEAMMATE_7_LLA = 40,
    TEAMMATE_7_RLA = 41,
    TEAMMATE_7_LF = 42,
    TEAMMATE_7_RF = 43,
    TEAMMATE_8_HEAD = 44,
    TEAMMATE_8_LLA = 45,
    TEAMMATE_8_RLA = 46,
    TEAMMATE_8_LF = 47,
    TEAMMATE_8_RF = 48,
    TEAMMATE_9_HEAD = 49,
    TEAMMATE_9_LLA = 50,
    TEAMMATE_9_RLA = 51,
    TEAMMATE_9_LF = 52,
    TEAMMATE_9_RF = 53,
    OPPONENT_1_HEAD = 54,
    OPPONENT_1_LLA = 55,
    OPPONENT_1_RLA = 56,
    OPPONENT_1_LF = 57,
    OPPONENT_1_RF = 58,
    OPPONENT_2_HEAD = 59,
    OPPONENT_2_LLA = 60,
    OPPONENT_2_RLA = 61,
    OPPONENT_2_LF = 62,
    OPPONENT_2_RF = 63,
    OPPONENT_3_HEAD = 64,
    OPPONENT_3_LLA = 65,
    OPPONENT_3_RLA = 66,
    OPPONENT_3_LF = 67,
    OPPONENT_3_RF = 68,
    OPPONENT_4_HEAD = 69,
    OPPONENT_4_LLA = 70,
    OPPONENT_4_RLA = 71,
    OPPONENT_4_LF = 72,
    OPPONENT_4_RF = 73,
    OPPONENT_5_HEAD = 74,
    OPPONENT_5_LLA = 75,
    OPPONENT_5_RLA = 76,
    OPPONENT_5_LF = 77,
    OPPONENT_5_RF = 78,
    OPPONENT_6_HEAD = 79,
    OPPONENT_6_LLA = 80,
    OPPONENT_6_RLA = 81,
    OPPONENT_6_LF = 82,
    OPPONENT_6_RF = 83,
    OPPONENT_7_HEAD = 84,
    OPPONENT_7_LLA = 85,
    OPPONENT_7_RLA = 86,
    OPPONENT_7_LF = 87,
    OPPONENT_7_RF = 88,
    OPPONENT_8_HEAD = 89,
    OPPONENT_8_LLA = 90,
    OPPONENT_8_RLA = 91,
    OPPONENT_8_LF = 92,
    OPPONENT_8_RF = 93,
    OPPONENT_9_HEAD = 94,
    OPPONENT_9_LLA = 95,
    OPPONENT_9_RLA = 96,
    OPPONENT_9_LF = 97,
    OPPONENT_9_RF = 98,
};

// One perceived object: range and two angles as sensed, plus a position relative to the agent and
// one in field coordinates.
struct VisionSense
{
    double distance;
    double theta;
    double phi;
    salt::Vector3f localPos;
    salt::Vector3f realPos;

    // -1000 marks an object never seen; positions start at zero.
    VisionSense() : distance(-1000), theta(-1000), phi(-1000) {}
};

// Reading of a one-axis joint; both values start at zero until a reading arrives.
struct HingeJointSense
{
    float angle;
    float rate;
    HingeJointSense() : angle(0), rate(0) {}
};

// Reading of a two-axis joint, each axis with its own angle and rate.
struct UniversalJointSense
{
    float angle1;
    float angle2;
    float rate1;
    float rate2;
    UniversalJointSense() : angle1(0), angle2(0), rate1(0), rate2(0) {}
};

// Match and field data. Every dimension starts at -1, so a negative value tells a dimension not
// yet set from a real one; team and play mode start at their NONE values.
struct GameState
{
    int unum;
    float match_time;
    TTeamIndex team_index;
    TPlayMode play_mode;
    float fieldlength;
    float fieldwidth;
    float goalwidth;
    float goaldepth;
    float goalheight;
    float penaltylength;
    float penaltywidth;

    GameState()
        : unum(0), match_time(0), team_index(TI_NONE), play_mode(PM_NONE), fieldlength(-1), fieldwidth(-1),
          goalwidth(-1), goaldepth(-1), goalheight(-1), penaltylength(-1), penaltywidth(-1)
    {
    }
};

// One heard message with its arrival time; time starts at 0 and both strings start empty.
struct HearInfo
{
    float time = 0;
    std::string sender;
    std::string msg;
};

// Both prefixes end in '/', so a name can be appended directly.
const std::string gServerPath = "/sys/server/";
const std::string gScenePath = "/usr/scene/";
const std::string gTeamName = "orvex";
// Nine players per side, the same count as the player groups in VisionObject.
const unsigned int gTeamSize = 9;
const int JOINT_NUM = 22;
const int PART_NUM = 23;
// Action names compared as strings; each is lower case with no spaces.
const std::string ACTION_KICK = "kick";
const std::string ACTION_WALK_TO = "walkto";
const std::string ACTION_BLOCK = "block";
const std::string ACTION_GETUP = "getup";

// Defined by control/main.
extern std::string gHost;
// Set outside this header; it is expected to hold the same number as GameState::unum.
extern unsigned int gUnum;

#endif
