// The application shell: the framework core, the simulation server and
// the start-up scripts.
#ifndef SPARK_SPARK_H
#define SPARK_SPARK_H

#include "../oxygen/simulationserver.h"
#include "../zeitgeist/logserver.h"
#include "../zeitgeist/scriptserver.h"
#include "../zeitgeist/zeitgeist.h"
#include <string>

namespace spark
{

class Spark
{
public:
    // Creates the core (per-user directory ".rcssserver3d"), which runs
    // "zeitgeist.rb", registers the oxygen classes and creates the
    // simulation server at /sys/server/simulation.
    explicit Spark(const std::string& relPathPrefix);
    virtual ~Spark();

    // Runs "spark.rb", then InitApp; returns InitApp's result.
    bool Init(int argc, char** argv);
    virtual bool InitApp(int argc, char** argv);

    zeitgeist::Zeitgeist& GetZeitgeist() { return mZeitgeist; }
    boost::shared_ptr<zeitgeist::Core> GetCore() const { return mZeitgeist.GetCore(); }
    boost::shared_ptr<zeitgeist::ScriptServer> GetScriptServer() const { return GetCore()->GetScriptServer(); }
    boost::shared_ptr<zeitgeist::LogServer> GetLog() const { return GetCore()->GetLogServer(); }
    boost::shared_ptr<oxygen::SimulationServer> GetSimulationServer() const;

private:
    zeitgeist::Zeitgeist mZeitgeist;
};

} // namespace spark

#endif
