// The value of a function or method: a translated script, a builtin wrapped
// as a function, or a bytecode function, optionally bound to a self.
#pragma once

#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ScriptFunction.h"

// Answers instanceof for a function object: 1 yes, 0 no, 2 not an object.
using HasInstanceHook = int (*)(ZqObjectBase* function, const RValue* value);
// Constructs through "@@new@@": (result, constructor, other, argument count, arguments).
using ConstructHook = void (*)(RValue* result, ZqObjectBase* constructor, ZqObjectBase* other, int argc, RValue* args);

class CScriptRef : public ZqObjectBase
{
public:
    CScriptRef();
    ~CScriptRef() override;

    void Free(bool flag) override;
    void FreeDeferred(bool flag, GC_DeferredList* deferred) override;

    // The shared "[[Method]]" prototype of method values, made on first use.
    static ZqObjectBase* GetPrototype();
    // Shutdown lets the collector free the prototype: the next use makes a new one.
    static void ForgetPrototype();

    // Makes object self for every call.
    void BindSelf(ZqObjectBase* self);
    // The bound self when it is an object, else null.
    ZqObjectBase* BoundSelf() const
    {
        return RValue_GetKind(&m_boundSelf) == VALUE_OBJECT ? m_boundSelf.pObj : nullptr;
    }
    // A new method value of the same function, name, class, prototype,
    // constructor flag and statics, bound to self.
    CScriptRef* CopyBoundTo(ZqObjectBase* self) const;

    void* m_pScriptRecord = nullptr;             // bytecode function, run by the interpreter
    TSLBuiltinFunction m_pBuiltin = nullptr;     // builtin wrapped as a function object
    TSLScriptFunction m_pNativeEntry = nullptr;  // translated script function
    RValue m_boundValue;                         // an object here becomes the locals' back link
    RValue m_boundSelf;                          // an object here is self for every call
    ZqObjectBase* m_pStatics = nullptr;          // the script's static-variable struct
    HasInstanceHook m_pHasInstance = nullptr;
    ConstructHook m_pConstruct = nullptr;
    const char* m_pName = nullptr;               // the wrapped script's name; null when it has none
};
