#ifndef TESTS_SUPPORT_TESTDATA_H
#define TESTS_SUPPORT_TESTDATA_H

// Recorded server data in tests/data, shared by the tests and the benchmarks.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string TestDataPath(const std::string& name) { return std::string(ORVEX_TEST_DATA) + "/" + name; }

// The non-empty lines of a data file, at most max of them (0: all). A file
// that cannot be opened throws, naming the file, so a test reports what is
// missing instead of a wrong count.
inline std::vector<std::string> ReadTestDataLines(const std::string& name, std::size_t max = 0)
{
    const std::string path = TestDataPath(name);
    std::ifstream in(path.c_str());
    if (!in) throw std::runtime_error("cannot open test data file " + path);
    std::vector<std::string> lines;
    for (std::string l; (max == 0 || lines.size() < max) && std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

#endif
