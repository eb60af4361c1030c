/*
 * Builds the application shell in a fixed order: the core comes up first, the oxygen classes are
 * registered, and only then can the simulation server be created by class name at its fixed path,
 * where GetSimulationServer finds it again.
 */
#include "spark.h"
#include "../oxygen/oxygen.h"

namespace spark
{

Spark::Spark(const std::string& relPathPrefix) : mZeitgeist(".rcssserver3d", relPathPrefix)
{
    oxygen::RegisterClasses(*GetCore());
    GetCore()->CreateContext()->New("oxygen/SimulationServer", "/sys/server/simulation");
}

Spark::~Spark() {}

bool Spark::Init(int argc, char** argv)
{
    GetScriptServer()->Run("spark.rb");
    return InitApp(argc, argv);
}

bool Spark::InitApp(int, char**) { return true; }

boost::shared_ptr<oxygen::SimulationServer> Spark::GetSimulationServer() const
{
    return boost::dynamic_pointer_cast<oxygen::SimulationServer>(GetCore()->Get("/sys/server/simulation"));
}

} // namespace spark
