/*
 * Turns text into reals, integers and booleans with strtod and strtoll, adding a "0b" binary form
 * and a "ref " prefix. The Parse functions return whether at least one digit or number was read.
 * The String_To functions wrap them, so a failed conversion returns the zero or false it started
 * from or the parser wrote.
 */
#include "runtime/code/StringParse.h"

#include "base/console/ReportError.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
bool HasBinaryPrefix(const char* text) { return text[0] == '0' && text[1] == 'b'; }

// Base 2 after a leading "0b", else base 10.
bool ParseInteger(const char* text, int64_t* out)
{
    const char* digits = HasBinaryPrefix(text) ? text + 2 : text;
    char* end = nullptr;
    *out = strtoll(digits, &end, HasBinaryPrefix(text) ? 2 : 10);
    // Only a text without leading digits fails: "12abc" gives 12 and succeeds, while "0b" alone
    // fails.
    return end != digits;
}
} // namespace

bool String_ParseReal(const char* text, double* out)
{
    char* end = nullptr;
    if (HasBinaryPrefix(text))
    {
        const long long bits = strtoll(text + 2, &end, 2);
        *out = static_cast<double>(bits);
        return end != text + 2;
    }
    *out = strtod(text, &end);
    if (end != text)
        return true;
    // Reached only when strtod consumed nothing; "ref 12" is then read again from after the prefix
    // and gives 12.
    if (strncmp(text, "ref ", 4) == 0)
    {
        *out = strtod(text + 4, &end);
        return end != text + 4;
    }
    return false;
}

// Saturates at the int32 range, as a 32-bit strtol does.
bool String_ParseInt32(const char* text, int32_t* out)
{
    int64_t wide = 0;
    const bool ok = ParseInteger(text, &wide);
    // 3000000000 becomes 2147483647, and the result still counts as a success.
    if (wide > INT32_MAX)
        wide = INT32_MAX;
    else if (wide < INT32_MIN)
        wide = INT32_MIN;
    *out = static_cast<int32_t>(wide);
    return ok;
}

bool String_ParseInt64(const char* text, int64_t* out) { return ParseInteger(text, out); }

bool String_ParseBool(const char* text, bool* out)
{
    // Numbers are tried before the words, and the comparison is strict: "0.5" gives false, "0.6"
    // gives true.
    double d = 0.0;
    if (String_ParseReal(text, &d))
    {
        *out = d > 0.5;
        return true;
    }
    if (strcasecmp(text, "true") == 0)
    {
        *out = true;
        return true;
    }
    if (strcasecmp(text, "false") == 0)
    {
        *out = false;
        return true;
    }
    return false;
}

double String_ToReal(const char* text, bool report, bool* failed)
{
    double d = 0.0;
    *failed = !String_ParseReal(text, &d);
    if (*failed && report)
        ReportError("unable to convert string \"%s\" to float", text);
    return d;
}

int64_t String_ToInt64(const char* text, bool report, bool* failed)
{
    int64_t i = 0;
    *failed = !String_ParseInt64(text, &i);
    if (*failed && report)
        ReportError("unable to convert string \"%s\" to int64", text);
    return i;
}

bool String_ToBool(const char* text, bool report, bool* failed)
{
    bool b = false;
    *failed = !String_ParseBool(text, &b);
    if (*failed && report)
        ReportError("unable to convert string \"%s\" to bool", text);
    return b;
}
