#include "walkto.h"
#include "../framework/zeitgeist/logserver.h"

void WalkTo::SetParam(boost::any param)
{
    const WalkToParam* p = boost::any_cast<WalkToParam>(&param);
    if (p == nullptr)
    {
        GetLog()->Error() << "ERROR:  (WalkTo) bad_any_cast!\n";
        return;
    }
    mParam = *p;
    mIsDone = false;
}

void WalkTo::ResetTarget(boost::any param)
{
    const WalkToParam* p = boost::any_cast<WalkToParam>(&param);
    if (p == nullptr)
    {
        GetLog()->Error() << "ERROR:  (WalkTo) bad_any_cast!\n";
        return;
    }
    mParam = *p;
}
