// Collects what an object writes to its log server at error priority.
#ifndef TESTS_SUPPORT_LOGCAPTURE_H
#define TESTS_SUPPORT_LOGCAPTURE_H

#include "framework/zeitgeist/logserver.h"
#include <boost/shared_ptr.hpp>
#include <sstream>
#include <string>

class LogCapture
{
public:
    explicit LogCapture(const zeitgeist::Object& obj) : mLog(obj.GetLog())
    {
        mLog->AddStream(&mOut, zeitgeist::LogServer::eError);
    }
    ~LogCapture() { mLog->RemoveStream(&mOut); }
    std::string Text()
    {
        mLog->flush();
        return mOut.str();
    }

private:
    boost::shared_ptr<zeitgeist::LogServer> mLog;
    std::stringstream mOut;
};

#endif
