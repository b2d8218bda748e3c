#include "runtime/Code/VM_ErrorPosition.h"

bool VM_GetErrorPosition(VMErrorPosition*)
{
    return false;
}
