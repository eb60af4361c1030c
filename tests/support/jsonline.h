// Fields of the one-object-a-line JSON test data, read without a JSON
// library: flat keys, text values without escapes.
#ifndef TESTS_SUPPORT_JSONLINE_H
#define TESTS_SUPPORT_JSONLINE_H

#include <cstdlib>
#include <sstream>
#include <string>

// Returns the text between the tag's opening quote and the next quote, so {"id": "ab"} with key id
// gives ab; an absent key gives an empty string, and the tag needs exactly one space after the
// colon.
inline std::string TextField(const std::string& line, const std::string& key)
{
    const std::string tag = "\"" + key + "\": \"";
    size_t a = line.find(tag);
    if (a == std::string::npos) return "";
    a += tag.size();
    return line.substr(a, line.find('"', a) - a);
}

// An absent key gives 0.0; atof stops at the first character that is not part of a number, so a
// trailing comma or brace is ignored.
inline double NumberField(const std::string& line, const std::string& key)
{
    const std::string tag = "\"" + key + "\": ";
    size_t a = line.find(tag);
    return a == std::string::npos ? 0.0 : std::atof(line.c_str() + a + tag.size());
}

inline void ArrayField(const std::string& line, const std::string& key, double* out)
{
    const std::string tag = "\"" + key + "\": [";
    size_t a = line.find(tag);
    if (a == std::string::npos) return;
    // Reads exactly three numbers separated by single characters into out, which must hold three;
    // out is left untouched when the key is absent.
    std::istringstream in(line.substr(a + tag.size(), line.find(']', a) - a - tag.size()));
    char comma;
    in >> out[0] >> comma >> out[1] >> comma >> out[2];
}

#endif
