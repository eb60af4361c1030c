/*
 * Runs the agent binary as a child process inside a fresh temporary directory that holds the given
 * script and files capturing stdout and stderr. Start must come first; Signal, Wait and
 * CurrentCpuMs all refuse to act until a child exists. CurrentCpuMs reads /proc while the child
 * runs, and Wait records the exit code and the total CPU time once it ends. The destructor kills a
 * child that is still running and removes the directory. AgentScript and LeagueFieldScript build
 * script text of set_variable lines.
 */
#include "agentprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef ORVEX_BINARY
// execv treats this as a path and does not search PATH.
#define ORVEX_BINARY "orvex"
#endif

namespace orvextest
{

namespace
{
// Returns the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name.c_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

std::string AgentScript(int port, float thinkingTime)
{
    std::ostringstream s;
    s << "set_variable('Agent.Port', " << port << ")\n"
      << "set_variable('Agent.ThinkingTime', " << thinkingTime << ")\n";
    return s.str();
}

std::string LeagueFieldScript()
{
    return "set_variable('Soccer.FieldLength', 21.0)\n"
           "set_variable('Soccer.FieldWidth', 14.0)\n"
           "set_variable('Soccer.GoalWidth', 2.1)\n"
           "set_variable('Soccer.GoalDepth', 0.6)\n"
           "set_variable('Soccer.GoalHeight', 0.8)\n"
           "set_variable('Soccer.PenaltyLength', 1.8)\n"
           "set_variable('Soccer.PenaltyWidth', 3.9)\n";
}

// A pid of -1 marks that no child was started; the other methods check for it.
AgentProcess::AgentProcess() : mPid(-1), mExited(false), mExitCode(-1), mCpuMs(0.0) {}

AgentProcess::~AgentProcess()
{
    // The child is killed and then reaped, so no zombie process is left behind.
    if (mPid > 0 && !mExited)
    {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
    }
    // Removes the three files Start creates, then the directory; rmdir does nothing if anything
    // else remains in it.
    if (!mDir.empty())
    {
        std::remove((mDir + "/orvex.rb").c_str());
        std::remove((mDir + "/stdout").c_str());
        std::remove((mDir + "/stderr").c_str());
        ::rmdir(mDir.c_str());
    }
}

bool AgentProcess::Start(const std::string& script, const std::vector<std::string>& args)
{
    // mkdtemp writes the chosen name into tmpl in place.
    char tmpl[] = "/tmp/orvex-agent-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return false;
    mDir = tmpl;
    {
        // The inner block closes the stream, so the script is on disk before the fork.
        std::ofstream out((mDir + "/orvex.rb").c_str());
        out << script;
    }

    std::vector<std::string> argStrings;
    argStrings.push_back(ORVEX_BINARY);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argStrings outlives argv and supplies the writable char pointers execv expects; the list
    // ends with a null pointer.
    for (std::string& a : argStrings) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const std::string outName = mDir + "/stdout";
    const std::string errName = mDir + "/stderr";

    mPid = ::fork();
    if (mPid < 0) return false;
    if (mPid == 0)
    {
        // In the child, any failed open or a failed chdir ends it with code 127 through _exit,
        // which skips the parent's atexit handlers and stream flushes.
        const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || ::chdir(mDir.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // True as soon as the fork succeeds; a failed exec shows up later as exit code 127 from Wait.
    return true;
}

bool AgentProcess::Signal(int sig) { return mPid > 0 && !mExited && ::kill(mPid, sig) == 0; }

// Polls every 5 ms without blocking. On timeout it kills and reaps the child, sets exit code -1
// and returns false without updating mCpuMs. A child ended by a signal also gets -1.
bool AgentProcess::Wait(int timeoutMs)
{
    if (mPid <= 0) return false;
    if (mExited) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    rusage usage;
    for (;;)
    {
        const pid_t r = ::wait4(mPid, &status, WNOHANG, &usage);
        if (r == mPid) break;
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(mPid, SIGKILL);
            ::wait4(mPid, &status, 0, &usage);
            mExited = true;
            mExitCode = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mExited = true;
    mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // User plus system time, for example 1 s 200000 us plus 0 s 50000 us gives 1250 ms.
    mCpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    return true;
}

double AgentProcess::CurrentCpuMs() const
{
    if (mPid <= 0 || mExited) return -1.0;
    std::ostringstream name;
    name << "/proc/" << mPid << "/stat";
    const std::string stat = ReadFile(name.str());
    // fields after the command name, which is in parentheses
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    // rfind finds the last ')', because the command name may itself contain ')'. Skipping ") "
    // starts the stream at the state field.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // state is field 3; utime and stime are fields 14 and 15
    for (int i = 3; i <= 15 && (rest >> field); ++i)
    {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    // Ticks become milliseconds: 150 ticks at 100 ticks per second give 1500 ms. An unreadable
    // stat file yields no ')' and therefore -1.
    return (utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Both read the capture files, so they work whether or not the child is still running.
std::string AgentProcess::Stdout() const { return ReadFile(mDir + "/stdout"); }

std::string AgentProcess::Stderr() const { return ReadFile(mDir + "/stderr"); }

} // namespace orvextest
