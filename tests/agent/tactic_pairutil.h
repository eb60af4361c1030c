// Comparing the skill name and parameter a tactic answers with what is
// expected.
#ifndef TESTS_AGENT_TACTIC_PAIRUTIL_H
#define TESTS_AGENT_TACTIC_PAIRUTIL_H

#include "tests/agent/tactic_testenv.h"

#include <gtest/gtest.h>
#include <boost/any.hpp>
#include <cmath>
#include <sstream>
#include <string>

// Writes the name, then the fields of a WalkToParam, float or int parameter. Any other type prints
// only its typeid name, whose text depends on the compiler.
inline std::string DescribePair(const ActionPair& p)
{
    std::ostringstream s;
    s << p.first;
    // any_cast on a pointer yields null on a type mismatch instead of throwing, so each branch
    // tries one type in turn.
    if (const WalkToParam* w = boost::any_cast<WalkToParam>(&p.second))
        s << " {(" << w->TgtPnt.x() << ", " << w->TgtPnt.y() << "), " << w->DirAng << ", (" << w->DirVec.x() << ", "
          << w->DirVec.y() << "), type " << w->type << ", world " << w->UseWorldInf << ", (" << w->ErrBnd.x() << ", "
          << w->ErrBnd.y() << ")}";
    else if (const float* f = boost::any_cast<float>(&p.second))
        s << " float " << *f;
    else if (const int* i = boost::any_cast<int>(&p.second))
        s << " int " << *i;
    else
        s << " (" << p.second.type().name() << ")";
    return s.str();
}

// Floats within tol of each other (tol 0: equal), NaN equal to NaN.
inline bool SameFloat(float a, float b, float tol = 0)
{
    // a == b comes first so equal infinities match, since inf minus inf is NaN and fails the fabs
    // test. NaN needs its own check because it compares unequal to itself. Example: SameFloat(1,
    // 1.05f, 0.1f) and SameFloat(NaN, NaN) are both true.
    return a == b || std::fabs(a - b) <= tol || (std::isnan(a) && std::isnan(b));
}

// The same name and parameter type, parameter values within tol.
inline testing::AssertionResult SamePair(const ActionPair& got, const ActionPair& want, float tol = 0)
{
    // Types are compared before any cast, so the want-side casts below cannot be null once got's
    // cast of the same type succeeds.
    bool same = got.first == want.first && got.second.type() == want.second.type();
    if (same)
    {
        if (const WalkToParam* a = boost::any_cast<WalkToParam>(&got.second))
        {
            const WalkToParam* b = boost::any_cast<WalkToParam>(&want.second);
            // tol applies to the target, angle and direction only; ErrBnd, like the float
            // parameter below, is compared with tolerance 0.
            same = SameFloat(a->TgtPnt.x(), b->TgtPnt.x(), tol) && SameFloat(a->TgtPnt.y(), b->TgtPnt.y(), tol) &&
                   SameFloat(a->DirAng, b->DirAng, tol) && SameFloat(a->DirVec.x(), b->DirVec.x(), tol) &&
                   SameFloat(a->DirVec.y(), b->DirVec.y(), tol) && a->type == b->type &&
                   a->UseWorldInf == b->UseWorldInf && SameFloat(a->ErrBnd.x(), b->ErrBnd.x()) &&
                   SameFloat(a->ErrBnd.y(), b->ErrBnd.y());
        }
        else if (const float* f = boost::any_cast<float>(&got.second))
            same = SameFloat(*f, *boost::any_cast<float>(&want.second));
        else if (const int* i = boost::any_cast<int>(&got.second))
            same = *i == *boost::any_cast<int>(&want.second);
    }
    if (same) return testing::AssertionSuccess();
    return testing::AssertionFailure() << DescribePair(got) << " is not " << DescribePair(want);
}

// "walkto" with a walk-to parameter of the given fields.
inline ActionPair Walk(const salt::Vector2f& target, float dirAng, const salt::Vector2f& dirVec, float err)
{
    // The error window is symmetric, (-err, err), with type WALK_TO_POINT and UseWorldInf false
    // fixed.
    return MAP(ACTION_WALK_TO, WalkToParam(target, dirAng, dirVec, WALK_TO_POINT, false, salt::Vector2f(-err, err)));
}

// f() with standard output (the models' tracing lines) discarded.
template <class F> auto Quiet(F f) -> decltype(f())
{
    // The capture lives until f's result has been returned, so everything f prints goes to it;
    // returning f() also works when f returns void.
    orvextest::Capture quiet;
    return f();
}

#endif
