// Finds files: under the name passed, else under the installed data directory.
#ifndef ZEITGEIST_FILESERVER_H
#define ZEITGEIST_FILESERVER_H

#include "node.h"
#include <string>

namespace zeitgeist
{

class FileServer : public Node
{
public:
    explicit FileServer(const std::string& dataDir = "") : mDataDir(dataDir) {}

    // Full name of an existing regular file; false when there is none.
    bool Locate(const std::string& name, std::string& fullName) const;
    bool Exists(const std::string& name) const { std::string f; return Locate(name, f); }

    const std::string& GetDataDir() const { return mDataDir; }
    void SetDataDir(const std::string& dir) { mDataDir = dir; }

private:
    std::string mDataDir;
};

} // namespace zeitgeist

#endif
