// Captures what is written to std::cout and std::cerr while in scope.
#ifndef TESTS_SUPPORT_CAPTURE_H
#define TESTS_SUPPORT_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace orvextest
{

class Capture
{
public:
    Capture() : mOldOut(std::cout.rdbuf(mOut.rdbuf())), mOldErr(std::cerr.rdbuf(mErr.rdbuf())) {}
    ~Capture()
    {
        std::cout.rdbuf(mOldOut);
        std::cerr.rdbuf(mOldErr);
    }
    std::string Out() const { return mOut.str(); }
    std::string Err() const { return mErr.str(); }
    void Clear()
    {
        mOut.str("");
        mErr.str("");
    }

private:
    std::ostringstream mOut;
    std::ostringstream mErr;
    std::streambuf* mOldOut;
    std::streambuf* mOldErr;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening,
// for as long as the object lives.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    int Port() const { return mPort; }

private:
    int mFD;
    int mPort;
};

} // namespace orvextest

#endif
