#include "runtime/Code/VM_Interpreter.h"

#include "runtime/Code/ZqObjectBase.h"
#include "runtime/Object/ObjectPool.h"

void VMExec(CCode* /*code*/, ZqObjectBase* /*self*/, ZqObjectBase* /*other*/, RValue* /*result*/,
            ZqObjectBase* /*locals*/, int /*argc*/, RValue* /*args*/)
{
}

ZqObjectBase* VM_NewLocals()
{
    ZqObjectBase* locals = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    locals->m_pClassName = "Locals";
    return locals;
}

void VM_TryHook(int32_t /*catchOffset*/, int32_t /*finallyOffset*/) {}

void VM_TryUnhook() {}

bool VM_ThrowException() { return false; }
