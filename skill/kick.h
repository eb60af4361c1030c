// Kick skill: a key-pose sequence that kicks with the right foot, played
// with the legs mirrored for the left foot; optionally a side kick.
#ifndef SKILL_KICK_H
#define SKILL_KICK_H

#include "action.h"
#include "../framework/zeitgeist/class.h"

class Kick : public Action
{
public:
    enum TPhase
    {
        LEAN = 0,
        LEANFORPASS = 1,
        LEANFORTURN = 2,
        MOVE_BACK_LEG = 3,
        MOVE_FRONT_LEG = 4,
        SWING = 5,
        TURN = 6,
        CHANGESTAND = 7,
        SIDE_KICK = 8,
        GET_BACK = 9,
        DESCEND_BODY = 10,
        DESCEND_BODY_SLOW = 11,
    };

    static const float KICK_LEAN_ANGLE;
    // A phase whose pose is never reached ends the kick after this many
    // counted cycles.
    static const int MAX_PHASE_CYCLES = 150;

    Kick();
    virtual ~Kick() {}

    void Execute() override;
    // Takes the int k: k >= 0 right foot, k < 0 left foot, |k| = 2 side kick.
    void SetParam(boost::any param) override;

    TPhase mPhase;
    TPhase mLastPhase;
    float mLeanAngle;
    bool mSideKickFlag;
    int mLRFactor;
    int mPhaseCountrer;

protected:
    bool CrouchReached() const;
    bool Settled() const;
    void NextPhase();
    void NextSidePhase();
    void SetPhase(TPhase p);
    void ApplyPose();
    void KickArms();
};

DECLARE_CLASS(Kick);

#endif
