#include "platform/extension/Extension_Lifecycle.h"

bool Extension_Initialize()
{
    return true;
}

bool Extension_FinishAll()
{
    return true;
}
