// A tactic node linked to its world and opponent models in a core of their
// own (the scene of OppModelEnv), with helpers to place things in the
// robot's torso frame and to read the result pairs.
#ifndef TESTS_AGENT_TACTIC_TESTENV_H
#define TESTS_AGENT_TACTIC_TESTENV_H

#include "agent/tactic.h"
#include "skill/action.h"
#include "tests/agent/oppmodel_testutil.h"
#include "tests/support/capture.h"
#include "utils/geometry.h"

#include <boost/any.hpp>
#include <cmath>
#include <string>

struct TacticEnv : OppModelEnv
{
    boost::shared_ptr<Tactic> tactic;

    explicit TacticEnv(TTeamIndex team = TI_LEFT) : OppModelEnv(team)
    {
        core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Tactic)), "orvex/");
        tactic = boost::dynamic_pointer_cast<Tactic>(
            core->CreateContext()->New("orvex/Tactic", "/sys/server/orvex1/tactic"));
    }

    // Left-team world point of the torso-frame point (tx, ty) of a robot
    // standing at me and facing the direction of attack.
    Vector2f Field(float tx, float ty) const
    {
        const Vector2f p = W(me);
        return Vector2f(p.x() + ty, p.y() - tx);
    }

    // Ball seen at the torso-frame point (tx, ty), its world entry to match.
    void BallAt(float tx, float ty)
    {
        const Vector2f f = Field(tx, ty);
        SetBall(f.x(), f.y());
        SetLocal(BALL, tx, ty, 0.04f);
        wm->vo_loc_num[BALL] = 1;
    }

    void OppAt(int n, float tx, float ty)
    {
        const Vector2f f = Field(tx, ty);
        SetOpp(n, f.x(), f.y());
        SetOppLocal(n, tx, ty);
    }

    void MateAt(int n, float tx, float ty)
    {
        const Vector2f f = Field(tx, ty);
        SetMate(n, f.x(), f.y());
        SetMateLocal(n, tx, ty);
    }

    // Every opponent back at the unplaced filler.
    void ClearOpponents()
    {
        for (int i = 0; i < 9; ++i) wm->mOpponentPos[i] = wm->mOpponentLocalPos[i] = kPlayerFiller;
    }

    // Every team-mate at the filler, then the robot (number unum) at the
    // left-team point (x, y) facing the direction of attack.
    void PlaceMe(int unum, float x, float y)
    {
        for (int i = 0; i < 9; ++i) wm->mTeammatePos[i] = wm->mTeammateLocalPos[i] = kPlayerFiller;
        SetMe(unum, Vector2f(x, y));
    }
};

// The walk-to parameter of a pair; a failure when the pair is no walk.
inline WalkToParam WalkOf(const ActionPair& p)
{
    const WalkToParam* w = boost::any_cast<WalkToParam>(&p.second);
    if (p.first != ACTION_WALK_TO || w == nullptr)
    {
        ADD_FAILURE() << "expected a walk, got \"" << p.first << "\"";
        return WalkToParam();
    }
    return *w;
}

// The kick type of a pair; a failure (and -100) when the pair is no kick.
inline int KickOf(const ActionPair& p)
{
    const int* k = boost::any_cast<int>(&p.second);
    if (p.first != ACTION_KICK || k == nullptr)
    {
        ADD_FAILURE() << "expected a kick, got \"" << p.first << "\"";
        return -100;
    }
    return *k;
}

// Every number a pair carries is finite.
inline bool FinitePair(const ActionPair& p)
{
    if (const WalkToParam* w = boost::any_cast<WalkToParam>(&p.second))
        return IsFinite(w->TgtPnt) && IsFinite(w->DirVec) && IsFinite(w->ErrBnd) && std::isfinite(w->DirAng);
    if (const float* f = boost::any_cast<float>(&p.second)) return std::isfinite(*f);
    return boost::any_cast<int>(&p.second) != nullptr;
}

#endif
