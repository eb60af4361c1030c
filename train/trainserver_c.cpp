/*
 * Script bindings of the training server. Each function parses its ParameterList with the helpers
 * below, returns false when the count or a type does not match, and otherwise calls the matching
 * TrainServer method. init and the calls whose methods return void report only whether parsing
 * succeeded. saveRobotScene, restoreRobotScene, getActiveId and getBallPos return the method's
 * result.
 */
#include "trainserver.h"

using zeitgeist::GCValue;
using zeitgeist::ParameterList;

namespace
{
// Accepts exactly one argument that converts to a string; more or fewer fail.
bool ReadText(const ParameterList& in, std::string& text)
{
    ParameterList::TVector_const_iterator it = in.begin();
    return in.GetSize() == 1 && in.AdvanceValue(it, text);
}

// Needs exactly n arguments, each converting to float in order. The first failure stops the loop
// and returns false, leaving the earlier entries of out written.
bool ReadFloats(const ParameterList& in, float* out, int n)
{
    if (in.GetSize() != n) return false;
    ParameterList::TVector_const_iterator it = in.begin();
    for (int i = 0; i < n; ++i)
        if (!in.AdvanceValue(it, out[i])) return false;
    return true;
}
} // namespace

FUNCTION(TrainServer, init)
{
    std::string name;
    if (!ReadText(in, name)) return false;
    // The result of Init is dropped, so a failed creation still returns true here.
    obj->Init(name);
    return true;
}

FUNCTION(TrainServer, setActiveId)
{
    std::string id;
    if (!ReadText(in, id)) return false;
    obj->SetActiveId(id);
    return true;
}

FUNCTION(TrainServer, getActiveId)
{
    (void)in; // any arguments are ignored
    return GCValue(obj->GetActiveId());
}

FUNCTION(TrainServer, moveAndRotateAgent)
{
    float f[4];
    if (!ReadFloats(in, f, 4)) return false;
    // The arguments are the x, y and z of the target torso position, then the yaw in degrees.
    obj->MoveAndRotateAgent(salt::Vector3f(f[0], f[1], f[2]), f[3]);
    return true;
}

FUNCTION(TrainServer, dropBall)
{
    float f[3];
    if (!ReadFloats(in, f, 3)) return false;
    obj->DropBall(salt::Vector3f(f[0], f[1], f[2]));
    return true;
}

FUNCTION(TrainServer, setBallVel)
{
    float f[3];
    if (!ReadFloats(in, f, 3)) return false;
    obj->SetBallVel(salt::Vector3f(f[0], f[1], f[2]));
    return true;
}

FUNCTION(TrainServer, saveRobotScene)
{
    (void)in;
    return obj->SaveRobotScene();
}

FUNCTION(TrainServer, restoreRobotScene)
{
    (void)in;
    return obj->RestoreRobotScene();
}

FUNCTION(TrainServer, getBallPos)
{
    int i;
    ParameterList::TVector_const_iterator it = in.begin();
    // An index of 0 to 2 picks x, y or z; any other count, type or range returns false. Without a
    // ball, each component is -1000.
    if (in.GetSize() != 1 || !in.AdvanceValue(it, i) || i < 0 || i > 2) return false;
    return obj->GetBallPos()[i];
}

void CLASS(TrainServer)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Node);
    DEFINE_FUNCTION(init);
    DEFINE_FUNCTION(setActiveId);
    DEFINE_FUNCTION(getActiveId);
    DEFINE_FUNCTION(moveAndRotateAgent);
    DEFINE_FUNCTION(dropBall);
    DEFINE_FUNCTION(setBallVel);
    DEFINE_FUNCTION(saveRobotScene);
    DEFINE_FUNCTION(restoreRobotScene);
    DEFINE_FUNCTION(getBallPos);
}
