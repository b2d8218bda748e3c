/*
 * Reports failed physics expressions together with a context text set beforehand. Only the context
 * pointer is kept, so the text must outlive its use.
 */
#include "world/Physics/PhysicsAssert.h"

#include "runtime/Code/ReportError.h"
#include "world/Object/ObjectTable.h"

namespace {
const char* s_context = "";
} // namespace

void Physics_SetAssertHandler()
{
    s_context = "";
}

void Physics_SetAssertContext(const char* context)
{
    // Null becomes an empty text because %s needs a valid string.
    s_context = context != nullptr ? context : "";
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
