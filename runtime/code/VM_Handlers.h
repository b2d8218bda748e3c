// The instruction handlers of the interpreter (signature of VMHandler).
#pragma once

#include "runtime/code/VM_Bytecode.h"

#define VM_HANDLER(name) uint8_t* name(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)

VM_HANDLER(DoPush);
VM_HANDLER(DoPushLocal);
VM_HANDLER(DoPushGlobal);
VM_HANDLER(DoPushBuiltin);
VM_HANDLER(DoPushImmediate);
VM_HANDLER(DoPop);
VM_HANDLER(DoDup);
VM_HANDLER(DoConv);
VM_HANDLER(DoMul);
VM_HANDLER(DoDiv);
VM_HANDLER(DoRem);
VM_HANDLER(DoMod);
VM_HANDLER(DoAdd);
VM_HANDLER(DoSub);
VM_HANDLER(DoAnd);
VM_HANDLER(DoOr);
VM_HANDLER(DoXor);
VM_HANDLER(DoNeg);
VM_HANDLER(DoNot);
VM_HANDLER(DoShl);
VM_HANDLER(DoShr);
VM_HANDLER(DoSet);
VM_HANDLER(DoBranch);
VM_HANDLER(DoBranchTrue);
VM_HANDLER(DoBranchFalse);
VM_HANDLER(DoCall);
VM_HANDLER(DoPushEnv);
VM_HANDLER(DoPopEnv);
VM_HANDLER(DoRet);
VM_HANDLER(DoExit);
VM_HANDLER(DoPopNull);
VM_HANDLER(DoBreak);
// The variable read of "push" with a variable reference.
VM_HANDLER(VM_PushVariable);
// Fast path of "conv.i.v": the int32 on top becomes a real value in place.
VM_HANDLER(ConvIntToVar);
// Fast path of "pop.v.v" into a local (instance -7).
VM_HANDLER(PopLocalFast);
// Fast paths of "call.i" with a script (100000-500000 but 499999) or a builtin.
VM_HANDLER(CallScriptFast);
VM_HANDLER(CallBuiltinFast);
