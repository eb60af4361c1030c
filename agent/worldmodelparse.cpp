// Readers of the perception message.
#include "worldmodel.h"

#include "../framework/zeitgeist/logserver.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

using oxygen::Predicate;
using oxygen::PredicateList;
using salt::Vector3f;

namespace
{
// Team name compared with each seen player's team to tell team-mates from opponents.
const char* const kOwnTeam = "Orvex";

// Longest distance taken as a real sighting.
const float kMaxSeenDistance = 1.0e4f;

// Three numbers of the sub-list name; false (and v untouched) unless all
// three are readable.
bool GetVector(const Predicate& predicate, const std::string& name, Vector3f& v)
{
    Predicate::Iterator iter = predicate.begin();
    if (!predicate.FindParameter(iter, name)) return false;
    float x, y, z;
    if (!predicate.AdvanceValue(iter, x) || !predicate.AdvanceValue(iter, y) || !predicate.AdvanceValue(iter, z))
        return false;
    v = Vector3f(x, y, z);
    return true;
}

// Splits text at ',' into at most n fields; the count found.
std::size_t SplitFields(const std::string& text, std::pair<const char*, const char*>* fields, std::size_t n)
{
    // Fields are begin and end pointers into text; empty fields count, so "a,,b" gives three and
    // "a," gives two, and anything past the n-th field is ignored.
    std::size_t count = 0;
    const char* b = text.data();
    const char* const end = b + text.size();
    while (count < n)
    {
        const char* e = b;
        while (e < end && *e != ',') ++e;
        fields[count++] = std::make_pair(b, e);
        if (e == end) break;
        b = e + 1;
    }
    return count;
}
} // namespace

// Predicates are handled in message order, chosen by first letter and, for G, by the second (S
// game state, Y gyro); other names are skipped. ApplyTeamMessage, reached through hear, sees this
// cycle's vision flags only when See came earlier in the message.
void WorldModel::ParseMessage(const std::string& message)
{
    if (mParser.get() == nullptr) return;
    boost::shared_ptr<PredicateList> predicates = mParser->Parse(message);
    if (predicates.get() == nullptr) return;

    for (const Predicate& predicate : *predicates)
    {
        const std::string& name = predicate.name;
        if (name.empty()) continue;
        switch (name[0])
        {
        case 'F': ParseFRP(predicate); break;
        case 'G':
            if (name.size() > 1 && name[1] == 'S') ParseGameState(predicate);
            else if (name.size() > 1 && name[1] == 'Y') ParseGyro(predicate);
            break;
        case 'H': ParseHingeJointInfo(predicate); break;
        case 'S': ParseVision(predicate); break;
        case 'U': ParseUniversalJointInfo(predicate); break;
        case 'h': ParseHearInfo(predicate); break;
        case 't': ParseTime(predicate); break;
        default: break;
        }
    }
}

void WorldModel::ParseTime(const Predicate& predicate)
{
    predicate.GetValue(predicate.begin(), "now", mSimTime);
}

void WorldModel::ParseGameState(const Predicate& predicate)
{
    // Uniform number and team side are taken only while unset, so the first message carrying them
    // sets them for good; an unknown side stays TI_NONE and is retried on later messages.
    if (mGameState.unum == 0) predicate.GetValue(predicate.begin(), "unum", mGameState.unum);

    if (mGameState.team_index == TI_NONE)
    {
        std::string team;
        if (predicate.GetValue(predicate.begin(), "team", team))
        {
            if (team == "left")
                mGameState.team_index = TI_LEFT;
            else if (team == "right")
                mGameState.team_index = TI_RIGHT;
            else
            {
                mGameState.team_index = TI_NONE;
                GetLog()->Error() << "(WorldModel) received TeamIndex TI_NONE\n";
            }
        }
    }

    predicate.GetValue(predicate.begin(), "t", mGameState.match_time);

    // a name outside the table keeps the previous play mode
    std::string mode;
    if (predicate.GetValue(predicate.begin(), "pm", mode))
    {
        TPlayModeMap::const_iterator i = mPlayModeMap.find(mode);
        if (i != mPlayModeMap.end()) mGameState.play_mode = i->second;
    }
}

void WorldModel::ParseGyro(const Predicate& predicate)
{
    std::string name;
    // The sensor name must be present but is not checked, so any gyro updates mGyroAngularVel,
    // which UpdateTorsoPose converts with pi/180; a missing rt list keeps the old rate.
    if (!predicate.GetValue(predicate.begin(), "n", name)) return;
    GetVector(predicate, "rt", mGyroAngularVel);
}

void WorldModel::ParseFRP(const Predicate& predicate)
{
    std::string name;
    if (!predicate.GetValue(predicate.begin(), "n", name)) return;
    // Only lf and rf are kept; c and f are read separately, so one can update while the other
    // keeps its last value.
    if (name == "lf")
    {
        GetVector(predicate, "c", mLFCenter);
        GetVector(predicate, "f", mLFForce);
    }
    else if (name == "rf")
    {
        GetVector(predicate, "c", mRFCenter);
        GetVector(predicate, "f", mRFForce);
    }
}

// Maps the n name through mJointIDMap; a missing or unknown name returns false without touching
// id.
bool WorldModel::ReadJointID(const Predicate& predicate, JointID& id)
{
    std::string name;
    if (!predicate.GetValue(predicate.begin(), "n", name)) return false;

    TJointIDMap::const_iterator i = mJointIDMap.find(name);
    if (i == mJointIDMap.end())
    {
        GetLog()->Error() << "(WorldModel) unknown joint id!\n";
        return false;
    }
    id = i->second;
    return true;
}

void WorldModel::ParseHingeJointInfo(const Predicate& predicate)
{
    JointID id;
    if (!ReadJointID(predicate, id)) return;

    float angle;
    if (!predicate.GetValue(predicate.begin(), "ax", angle)) return;
    // Each reading sets the angle and resets rate to zero; the entry is created on first sight.
    HingeJointSense& sense = mHingeJointSenseMap[id];
    sense.angle = angle;
    sense.rate = 0;
}

void WorldModel::ParseUniversalJointInfo(const Predicate& predicate)
{
    JointID id;
    if (!ReadJointID(predicate, id)) return;

    // Both angles must be read before the entry is replaced, so a half-parsed reading leaves the
    // stored one intact.
    UniversalJointSense sense;
    if (!predicate.GetValue(predicate.begin(), "ax1", sense.angle1))
    {
        GetLog()->Error() << "(WorldModel) could not parse universal joint angle1!\n";
        return;
    }
    if (!predicate.GetValue(predicate.begin(), "ax2", sense.angle2))
    {
        GetLog()->Error() << "(WorldModel) could not parse universal joint angle2!\n";
        return;
    }
    mUniversalJointSenseMap[id] = sense;
}

// Reads distance, theta and phi after pol; the object is marked seen only when all three are read
// and the distance lies in 0 to kMaxSeenDistance, and only those three fields of its entry change.
bool WorldModel::StoreVisionEntry(VisionObject vo, const Predicate& predicate, Predicate::Iterator pol)
{
    float d, theta, phi;
    if (!predicate.AdvanceValue(pol, d) || !predicate.AdvanceValue(pol, theta) || !predicate.AdvanceValue(pol, phi))
        return false;
    // a negative or impossibly long distance is no sighting
    if (d < 0 || d > kMaxSeenDistance) return false;

    vo_loc_num[vo] = 1;
    VisionSense& sense = mVisionSenseMap[vo];
    sense.distance = d;
    sense.theta = theta;
    sense.phi = phi;
    return true;
}

void WorldModel::ParseVision(const Predicate& predicate)
{
    static const char* const partNames[] = {"head", "llowerarm", "rlowerarm", "lfoot", "rfoot"};
    static const char* const partSuffixes[] = {"HEAD", "LLA", "RLA", "LF", "RF"};

    // Every See clears all seen flags first, so objects absent from this message count as unseen.
    receive_vision_info = true;
    for (int i = 0; i < VISION_OBJECT_NUM; ++i) vo_loc_num[i] = 0;

    int opponents = 0;
    int mateId = 0;

    for (Predicate::Iterator iter = predicate.begin(); !iter.AtEnd(); ++iter)
    {
        // entry copies iter so descending into the sub-list leaves the outer walk on its element.
        Predicate::Iterator entry = iter;
        std::string name;
        if (!predicate.DescentList(entry) || !predicate.AdvanceValue(entry, name)) continue;

        if (name != "P")
        {
            Predicate::Iterator pol = entry;
            if (!predicate.FindParameter(pol, "pol")) continue;
            TVisionObjectMap::const_iterator vo = mVisionObjectMap.find(name);
            if (vo == mVisionObjectMap.end())
            {
                GetLog()->Error() << "(WorldModel) unknown object name: " << name << "\n";
                continue;
            }
            StoreVisionEntry(vo->second, predicate, pol);
            continue;
        }

        // a player
        std::string team;
        predicate.GetValue(entry, "team", team);
        std::string prefix;
        // Team-mates are named by their id; one without an id reuses the previous team-mate's, and
        // before any that is 0, a name missing from the map. Opponents are numbered by order of
        // appearance, so OPPONENT1 is the first listed, not id 1.
        if (team == kOwnTeam)
        {
            int id;
            if (predicate.GetValue(entry, "id", id)) mateId = id;
            prefix = "TEAMMATE" + std::to_string(mateId);
        }
        else
        {
            ++opponents;
            prefix = "OPPONENT" + std::to_string(opponents);
        }

        // Example: team-mate 3 with a head entry looks up TEAMMATE3HEAD. An unknown name stops the
        // rest of that player's parts.
        for (int k = 0; k < 5; ++k)
        {
            Predicate::Iterator part = entry;
            if (!predicate.FindParameter(part, partNames[k])) continue;
            // the part's list: (head (pol ...)); search "pol" inside it
            Predicate::Iterator pol = part;
            if (!predicate.FindParameter(pol, "pol")) continue;
            const std::string objName = prefix + partSuffixes[k];
            TVisionObjectMap::const_iterator vo = mVisionObjectMap.find(objName);
            if (vo == mVisionObjectMap.end())
            {
                GetLog()->Error() << "(WorldModel) unknown object name: " << objName << "\n";
                break;
            }
            StoreVisionEntry(vo->second, predicate, pol);
        }
    }
}

void WorldModel::ParseHearInfo(const Predicate& predicate)
{
    // Time, sender and message are read in that order; a failure stops there, leaving the later
    // fields of mHearInfo from the previous message.
    Predicate::Iterator iter = predicate.begin();
    if (!predicate.AdvanceValue(iter, mHearInfo.time))
    {
        std::cerr << "(WorldModel)Could not get hear time \n";
        return;
    }
    if (!predicate.AdvanceValue(iter, mHearInfo.sender))
    {
        std::cerr << "(WorldModel)Could not get sender \n";
        return;
    }
    if (!predicate.AdvanceValue(iter, mHearInfo.msg))
    {
        std::cerr << "(WorldModel)Could not get message \n";
        return;
    }

    // Only messages starting with k, and only on agents whose unum is not 1, go further.
    if (mGameState.unum == 1 || mHearInfo.msg.empty() || mHearInfo.msg[0] != 'k') return;

    const std::string text = mHearInfo.msg;
    std::string rewritten = text;
    for (char& c : rewritten)
        if (c == ',') c = ' ';
    // The stored message becomes a See-style list with commas as spaces: k,1,2 becomes (See (B ( k
    // 1 2))).
    mHearInfo.msg = "(See (B ( " + rewritten + ")))";

    ApplyTeamMessage(text);
}

void WorldModel::ApplyTeamMessage(const std::string& text)
{
    // k,X,Y,CODE,N: all four numbers must be readable
    std::pair<const char*, const char*> fields[5];
    // Exactly five comma fields are needed, the first being the single letter k; extra fields of a
    // longer message are dropped because SplitFields stops at five.
    if (SplitFields(text, fields, 5) < 5) return;
    if (fields[0].second - fields[0].first != 1 || *fields[0].first != 'k') return;

    float x, y;
    int code, n;
    if (!zeitgeist::ParseFloat(fields[1].first, fields[1].second, x) ||
        !zeitgeist::ParseFloat(fields[2].first, fields[2].second, y) ||
        !zeitgeist::ParseInt(fields[3].first, fields[3].second, code) ||
        !zeitgeist::ParseInt(fields[4].first, fields[4].second, n))
        return;

    // ball, unless seen
    const float kBallLimit = 50.0f;
    // The heard ball position replaces only x and y, within ±50 on both, and only when the ball is
    // not seen this cycle.
    if (std::fabs(x) <= kBallLimit && std::fabs(y) <= kBallLimit && vo_loc_num[BALL] == 0)
    {
        VisionSense& ball = mVisionSenseMap[BALL];
        ball.realPos.x() = x;
        ball.realPos.y() = y;
    }

    // team-mate n, unless any of its parts is seen
    const int kCodeLimit = 70 * 400;
    // The five indices from head = 5n + 4 are treated as team-mate n's parts; a sighting of any of
    // them keeps the vision data.
    if (n < 1 || n > static_cast<int>(gTeamSize) || std::abs(code) > kCodeLimit) return;
    const int head = 5 * n + 4;
    for (int vo = head; vo <= head + 4; ++vo)
        if (vo_loc_num[vo] != 0) return;
    // The quotient by 70 sets x and the remainder y, in steps of 0.2. Example: 1435 gives q = 20,
    // r = 35, so (-6.5, 0, 0). A negative code gives a negative remainder, since integer division
    // truncates toward zero.
    const int q = code / 70;
    const int r = code % 70;
    mVisionSenseMap[static_cast<VisionObject>(head)].realPos =
        Vector3f(static_cast<float>(q * 0.2 - 10.5), static_cast<float>(r * 0.2 - 7.0), 0);
}
