/*
 * Exposes three opponent-position queries to the zeitgeist script layer. Each script function
 * takes one index and returns that coordinate of the queried position, through one shared helper
 * that answers -1000 to a bad argument.
 */
#include "oppmodel.h"
#include "worldmodel.h"

namespace
{
// Component i (0 x, 1 y, 2 z) of a position; -1000 for a bad argument.
zeitgeist::GCValue Component(OppModel* obj, const zeitgeist::ParameterList& in,
                             salt::Vector3f (OppModel::*query)())
{
    const float bad = -1000.0f;
    if (in.GetSize() != 1) return zeitgeist::GCValue(bad);
    int i = 0;
    zeitgeist::ParameterList::TVector_const_iterator iter = in.begin();
    if (!in.AdvanceValue(iter, i)) return zeitgeist::GCValue(bad);
    // An unlinked world model also yields -1000, so the query never runs without mWM.
    if (i < 0 || i > 2 || obj->mWM.get() == nullptr) return zeitgeist::GCValue(bad);
    return zeitgeist::GCValue((obj->*query)()[i]);
}
} // namespace

FUNCTION(OppModel, getOppForwardPos) { return Component(obj, in, &OppModel::GetOppForwardPos); }

FUNCTION(OppModel, getOppNearBall) { return Component(obj, in, &OppModel::GetOppNearBall); }

FUNCTION(OppModel, getOppGoaliePos) { return Component(obj, in, &OppModel::GetOppGoaliePos); }

void CLASS(OppModel)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(getOppForwardPos);
    DEFINE_FUNCTION(getOppNearBall);
    DEFINE_FUNCTION(getOppGoaliePos);
}
