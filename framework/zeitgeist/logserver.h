// The log server: a std::ostream whose output goes, by priority, to the
// streams registered for that priority.
#ifndef ZEITGEIST_LOGSERVER_H
#define ZEITGEIST_LOGSERVER_H

#include "node.h"
#include <ostream>
#include <streambuf>
#include <utility>
#include <vector>

namespace zeitgeist
{

// Sends each write to every registered stream whose mask matches the current priority.
class LogServerStreamBuf : public std::streambuf
{
public:
    void AddStream(std::ostream* s, unsigned int mask) { mStreams.push_back(std::make_pair(s, mask)); }
    void RemoveStream(const std::ostream* s);
    void SetPriority(unsigned int p) { mPriority = p; }
    unsigned int GetPriority() const { return mPriority; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Only the pointers are stored, so each stream must stay alive until RemoveStream is called.
    std::vector<std::pair<std::ostream*, unsigned int> > mStreams;
    // Starts at the value of eNormal.
    unsigned int mPriority = 2;
};

class LogServer : public Node, public std::ostream
{
public:
    enum EPriorityLevel
    {
        eNone = 0,
        eDebug = 1,
        eNormal = 2,
        eWarning = 4,
        eError = 8,
        // All bits set, so this mask matches every priority.
        eAll = 0xffffffff
    };

    // Normal and warning output to standard output, errors to standard error.
    LogServer();

    void AddStream(std::ostream* s, unsigned int mask = eAll) { mBuf.AddStream(s, mask); }
    void RemoveStream(const std::ostream* s) { mBuf.RemoveStream(s); }

    // The flush pushes pending output to the streams chosen by the old priority before the switch.
    LogServer& Priority(unsigned int p) { flush(); mBuf.SetPriority(p); return *this; }
    LogServer& Debug() { return Priority(eDebug); }
    LogServer& Normal() { return Priority(eNormal); }
    LogServer& Warning() { return Priority(eWarning); }
    LogServer& Error() { return Priority(eError); }

private:
    LogServerStreamBuf mBuf;
};

} // namespace zeitgeist

#endif
