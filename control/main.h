// The application object and the process entry.
#ifndef CONTROL_MAIN_H
#define CONTROL_MAIN_H

#include "../framework/spark/spark.h"
#include "../plugin/plugin.h"
#include <boost/shared_ptr.hpp>
#include <string>

class SimSpark : public spark::Spark
{
public:
    explicit SimSpark(const std::string& relPathPrefix);
    virtual ~SimSpark();

    bool InitApp(int argc, char** argv) override;

    void PrintGreeting();
    void PrintHelp();
    bool ProcessCmdLine(int argc, char** argv);
    void RunSimSparkRbScript();

    boost::shared_ptr<plugin::Plugin> mPlugin;
};

// What main does: start-up, the run loop, the exit status.
int OrvexMain(int argc, char** argv);

#endif
