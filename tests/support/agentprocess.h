// Runs the real agent binary for end-to-end tests: in a fresh temporary
// working directory holding its own start-up script, with standard output
// and error captured, bounded in time, killed (by its pid) if it overstays.
#ifndef TESTS_SUPPORT_AGENTPROCESS_H
#define TESTS_SUPPORT_AGENTPROCESS_H

#include <sys/types.h>
#include <string>
#include <vector>

namespace orvextest
{

class AgentProcess
{
public:
    AgentProcess();
    ~AgentProcess();

    // Starts the binary with args in a directory whose "orvex.rb" holds script.
    bool Start(const std::string& script, const std::vector<std::string>& args);
    // Sends a signal to the running process.
    bool Signal(int sig);
    // Waits for the exit; false (and the process killed) on time-out.
    bool Wait(int timeoutMs);

    bool Exited() const { return mExited; }
    // Exit status, or -1 when it did not exit normally.
    int ExitCode() const { return mExitCode; }
    // Processor time (user and system) used by the whole run, milliseconds.
    double CpuMs() const { return mCpuMs; }
    // Processor time used so far by the running process, milliseconds.
    double CurrentCpuMs() const;

    std::string Stdout() const;
    std::string Stderr() const;

private:
    pid_t mPid;
    std::string mDir;
    bool mExited;
    int mExitCode;
    double mCpuMs;
};

// The start-up script of a test run.
std::string AgentScript(int port, float thinkingTime);

// Script lines that set the league field as the shipped start-up script
// does; without them the landmarks are unknown and the robot cannot place
// itself.
std::string LeagueFieldScript();

} // namespace orvextest

#endif
