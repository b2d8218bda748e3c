#include "runtime/Code/VM_Fused.h"

void VM_FuseInstructions(const uint8_t* code, int32_t count, VMDecoded* decoded)
{
    static_cast<void>(code);
    static_cast<void>(count);
    static_cast<void>(decoded);
}
