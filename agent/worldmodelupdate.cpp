// The world model's per-cycle entry and the field settings.
#include "worldmodel.h"

#include "../framework/zeitgeist/logserver.h"
#include "../framework/zeitgeist/scriptserver.h"

void WorldModel::UpdatePlayFieldSettings()
{
    boost::shared_ptr<zeitgeist::ScriptServer> script = GetScript();
    if (script.get() != nullptr)
    {
        script->GetVariable("Soccer.FieldLength", mGameState.fieldlength);
        script->GetVariable("Soccer.FieldWidth", mGameState.fieldwidth);
        script->GetVariable("Soccer.GoalWidth", mGameState.goalwidth);
        script->GetVariable("Soccer.GoalDepth", mGameState.goaldepth);
        script->GetVariable("Soccer.GoalHeight", mGameState.goalheight);
        script->GetVariable("Soccer.PenaltyLength", mGameState.penaltylength);
        script->GetVariable("Soccer.PenaltyWidth", mGameState.penaltywidth);
    }
    SetupVisionSenseMap();
}

// TODO(world model cycle): parse-only for now. The vision transform,
// localisation, ball and player tracking and the cycle count still have
// to be added here.
void WorldModel::Update(const std::string& message)
{
    GetLog()->Normal() << "message " << message << "\n";
    mLastSimTime = mSimTime;
    receive_vision_info = false;
    mLFForce = mRFForce = mLFCenter = mRFCenter = salt::Vector3f(0, 0, 0);
    ParseMessage(message);
}
