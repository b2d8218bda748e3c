#include "world/physics/PhysicsAssert.h"

#include "base/console/ReportError.h"
#include "world/objects/ObjectTable.h"

#include <cstdio>

namespace {
// A copy: the object or variable it names may be gone when a check fails.
char s_context[256] = "";
} // namespace

void Physics_SetAssertHandler()
{
    s_context[0] = '\0';
}

void Physics_SetAssertContext(const char* context)
{
    std::snprintf(s_context, sizeof(s_context), "%s", context != nullptr ? context : "");
}

bool Physics_AssertFailed(const wchar_t* expression)
{
    ReportError("%ls %s", expression, s_context);
    return false;
}

const char* Physics_ObjectName(int32_t objectIndex)
{
    const char* name = Object_Name(objectIndex);
    return name != nullptr ? name : "<undefined>";
}
