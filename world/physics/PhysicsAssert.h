// The physics library stops the process on a failed internal assertion, so
// the glue checks each argument against the library's preconditions before
// the call and reports a failed check as a script error instead: the
// expression that would have failed and the context text, "%ls %s".
#pragma once

#include <cmath>
#include <cstdint>

// Empties the context text; start-up calls it once.
void Physics_SetAssertHandler();
// Names what the glue is working for (an object, a variable); a copy is kept
// until the next call.
void Physics_SetAssertContext(const char* context);
// Reports the failed check; returns false for the caller to pass on.
bool Physics_AssertFailed(const wchar_t* expression);

// An object's name for messages; "<undefined>" when it has none.
const char* Physics_ObjectName(int32_t objectIndex);

// True when the check holds, else reported.
inline bool Physics_Check(bool holds, const wchar_t* expression)
{
    return holds || Physics_AssertFailed(expression);
}

inline bool Physics_Finite(float v)
{
    return std::isfinite(v);
}

template <typename... T>
bool Physics_Finite(float v, T... rest)
{
    return std::isfinite(v) && Physics_Finite(rest...);
}
