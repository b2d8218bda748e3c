// The value of a function or method: a translated script, a builtin wrapped
// as a function, or a bytecode function, optionally bound to a self.
#pragma once

#include "runtime/Code/ZqObjectBase.h"

class CScriptRef : public ZqObjectBase
{
public:
    CScriptRef();
    ~CScriptRef() override;

    void* m_pScriptRecord = nullptr;
    void* m_pBuiltin = nullptr;
    void* m_pNativeEntry = nullptr;
    RValue m_boundValue;
    RValue m_boundSelf;
    ZqObjectBase* m_pStatics = nullptr;
};
