#include "platform/extension/Extension_Packages.h"

namespace {

void SetUndefined(RValue* result)
{
    RValue_Destroy(result);
    result->kind = VALUE_UNDEFINED;
}

} // namespace

int32_t Extension_FindPackage(const char*)
{
    return -1;
}

void Extension_GetVersion(int32_t, RValue* result)
{
    SetUndefined(result);
}

void Extension_GetOptionCount(int32_t, RValue* result)
{
    SetUndefined(result);
}

void Extension_GetOptionNames(int32_t, RValue* result)
{
    SetUndefined(result);
}

void Extension_GetOptions(int32_t, RValue* result)
{
    SetUndefined(result);
}

void Extension_GetOptionValue(int32_t, const char*, RValue* result)
{
    SetUndefined(result);
}
