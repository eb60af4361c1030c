// Result of a script function: nothing, a bool, an int, a float or a text.
#ifndef ZEITGEIST_GCVALUE_H
#define ZEITGEIST_GCVALUE_H

#include <string>

namespace zeitgeist
{

// Tagged value whose tag is set by whichever constructor was used.
class GCValue
{
public:
    enum EType { eNil, eBool, eInt, eFloat, eString };

    GCValue() : mType(eNil) {}
    GCValue(bool b) : mType(eBool), mBool(b) {}
    GCValue(int i) : mType(eInt), mInt(i) {}
    GCValue(unsigned int i) : mType(eInt), mInt(static_cast<int>(i)) {}
    GCValue(float f) : mType(eFloat), mFloat(f) {}
    // Doubles are narrowed to float precision.
    GCValue(double f) : mType(eFloat), mFloat(static_cast<float>(f)) {}
    GCValue(const std::string& s) : mType(eString), mString(s) {}
    // Without this overload, a string literal would convert to bool, a built-in conversion, ahead
    // of std::string, and become eBool.
    GCValue(const char* s) : mType(eString), mString(s) {}

    EType GetType() const { return mType; }
    bool IsNil() const { return mType == eNil; }
    // Only the field named by mType is set. The others keep their defaults, so AsInt on a float
    // value gives 0, not a conversion.
    bool AsBool() const { return mBool; }
    int AsInt() const { return mInt; }
    float AsFloat() const { return mFloat; }
    const std::string& AsString() const { return mString; }

private:
    EType mType;
    bool mBool = false;
    int mInt = 0;
    float mFloat = 0.0f;
    std::string mString;
};

} // namespace zeitgeist

#endif
