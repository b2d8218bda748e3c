#include "platform/extension/Extension_FindFunctionId.h"

int32_t Extension_FindFunctionId(const char*)
{
    return -1;
}
