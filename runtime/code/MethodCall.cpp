/*
 * Runs method values, whether their body is bytecode, a builtin or a native entry. Two argument
 * layouts meet here: Method_Call, CallMethodIfCallable and Method_Invoke take contiguous cells,
 * CallMethodValue takes an array of pointers and also accepts function numbers. CallMethodValue
 * uses a native entry directly and otherwise copies the arguments and goes through Method_Invoke.
 * The int results mean 0 for done, 1 for not a method and 2 for an exception pending after the
 * call.
 */
#include "runtime/code/MethodCall.h"

#include "runtime/debug/Profiler.h"

#include "runtime/registry/Script_Class.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/VM_Interpreter.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/FunctionNumber.h"
#include "base/console/ReportError.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/TranslatedFunction.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ZqObjectBase.h"

#include <alloca.h>

bool JS_IsCallable(const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    if (kind == VALUE_OBJECT)
        return JS_IsMethodValue(value);
    // Primitives and unset are quietly not callable; only a kind outside those and objects is
    // reported.
    if (JS_IsPrimitiveKind(kind) || kind == VALUE_UNSET)
        return false;
    ReportError("unhandled type for JS_IsCallable %d", static_cast<int>(kind));
    return false;
}

// On true exactly one of the two outputs is written, and on false neither, so the caller should
// clear both beforehand to tell which one it got.
bool RValue_IsMethodOrFunction(const RValue* value, ZqObjectBase** method, int32_t* functionIndex)
{
    const uint32_t kind = RValue_GetKind(value);
    if (JS_IsMethodValue(value))
    {
        *method = value->pObj;
        return true;
    }
    if (!Function_IsNumberKind(kind))
        return false;
    const int32_t number = RValue_ToInt32(value);
    if (!Function_NumberExists(number))
        return false;
    *functionIndex = number;
    return true;
}

// The same object serves as self and as other.
int Method_Call(ZqObjectBase* self, RValue* result, const RValue* method, int argc, RValue* args)
{
    return CallMethodIfCallable(self, self, result, method, argc, args);
}

int CallMethodIfCallable(ZqObjectBase* self, ZqObjectBase* other, RValue* result, const RValue* method, int argc,
                         RValue* args)
{
    // Returns before result is touched, so the caller keeps its old value.
    if (!JS_IsMethodValue(method))
        return 1;
    return Method_Invoke(self, other, result, static_cast<CScriptRef*>(method->pObj), argc, args);
}

namespace {

// Either of the two bits is enough to keep the locals from being released after the run.
constexpr uint32_t kCodeKeepsLocals = 0x3;


// Bytecode runs in a fresh locals object; missing declared arguments are
// passed as undefined.
void InvokeBytecode(ZqObjectBase* self, ZqObjectBase* other, RValue* result, CScriptRef* method, int argc,
                    RValue* args)
{
    // A script record without code is a call that does nothing: result stays as it was.
    CCode* code = static_cast<CScript*>(method->m_pScriptRecord)->GetCode();
    if (code == nullptr)
        return;
    ZqObjectBase* locals = VM_NewLocals();
    if (RValue_GetKind(&method->m_boundValue) == VALUE_OBJECT)
        locals->m_pPoolPrev = method->m_boundValue.pObj;
    const int32_t declared = Method_DeclaredLength(method);
    RValue* padded = nullptr;
    // With 3 declared and 1 passed, cell 0 is the argument, cells 1 and 2 are undefined, and the
    // code is told it has 3 arguments. With enough arguments the caller's array is used as it is,
    // extra ones included.
    if (declared > argc)
    {
        padded = static_cast<RValue*>(MemoryManager::Alloc(sizeof(RValue) * static_cast<uint64_t>(declared),
                                                           __FILE__, __LINE__, false));
        for (int i = 0; i < declared; ++i)
        {
            padded[i].flags = 0;
            if (i < argc)
                padded[i] = args[i];
            else
            {
                padded[i].v64 = 0;
                padded[i].kind = VALUE_UNDEFINED;
            }
        }
    }
    // A destructor does the cleanup because a throw may leave VMExec as a native exception, which
    // would skip statements placed after the call.
    struct Cleanup
    {
        RValue* padded;
        ZqObjectBase* locals;
        bool release;
        ~Cleanup()
        {
            // Frees the block only; its cells are not released one by one, since the arguments
            // still belong to the caller.
            MemoryManager::Free(padded);
            if (release)
                VM_ReleaseLocals(locals);
        }
    } cleanup{padded, locals, (static_cast<uint32_t>(code->m_flags) & kCodeKeepsLocals) == 0};
    // The mask drops the top bit of the index: 0x80000005 is profiled as 5.
    ProfilerScope profile(PROFILER_GROUP_CODE, static_cast<uint32_t>(code->m_index) & 0x7fffffffu);
    VMExec(code, self, other, result, locals, padded != nullptr ? declared : argc, padded != nullptr ? padded : args);
}

} // namespace

int Method_Invoke(ZqObjectBase* self, ZqObjectBase* other, RValue* result, CScriptRef* method, int argc,
                  RValue* args)
{
    // A bound self wins over the caller's. It is settled before the choice of body, so all three
    // kinds see it.
    if (RValue_GetKind(&method->m_boundSelf) == VALUE_OBJECT && method->m_boundSelf.pObj != nullptr)
        self = method->m_boundSelf.pObj;
    if (method->m_pScriptRecord != nullptr)
    {
        InvokeBytecode(self, other, result, method, argc, args);
    }
    else if (method->m_pBuiltin != nullptr)
    {
        GC_RootScope root(self);
        const int declared = Method_DeclaredLength(method);
        RValue* cells = args;
        // Here argc stays the real count, unlike for bytecode: with 3 declared and 1 passed, the
        // builtin is told 1 but can read 3 cells.
        if (declared > argc)
        {
            cells = static_cast<RValue*>(alloca(sizeof(RValue) * static_cast<size_t>(declared)));
            for (int i = 0; i < argc; ++i)
                cells[i] = args[i];
            Builtin_PadArguments(cells, argc, declared);
        }
        method->m_pBuiltin(*result, self, other, argc, cells);
    }
    else if (method->m_pNativeEntry != nullptr)
    {
        GC_RootScope root(self);
        // One slot at least, so a call without arguments does not ask for an empty block.
        auto** pointers = static_cast<RValue**>(alloca(sizeof(RValue*) * static_cast<size_t>(argc > 0 ? argc : 1)));
        for (int i = 0; i < argc; ++i)
            pointers[i] = &args[i];
        method->m_pNativeEntry(self, other, result, argc, pointers);
    }
    // Bodies have no status of their own to return here, so the global flag tells the caller that
    // a throw is still pending.
    return g_JSExceptionPending ? 2 : 0;
}

namespace {

// Without a native entry the script-object runtime runs the method on a
// contiguous copy of the arguments (with references).
void CallThroughRuntime(ZqObjectBase* self, ZqObjectBase* other, RValue* result, const RValue* method, int argc,
                        RValue** args)
{
    auto* copies = static_cast<RValue*>(alloca(sizeof(RValue) * static_cast<size_t>(argc > 0 ? argc : 1)));
    // The copies are fresh storage, so they are copy-constructed and not assigned, which would
    // first release garbage.
    for (int i = 0; i < argc; ++i)
        RValue_CopyConstruct(&copies[i], args[i]);
    // Gives back what the copies hold on each way out, a native exception included.
    struct Release
    {
        RValue* values;
        int count;
        ~Release()
        {
            for (int i = 0; i < count; ++i)
                RValue_Destroy(&values[i]);
        }
    } release{copies, argc};
    // The status is not passed on; a caller that needs to know about a throw has to look at
    // g_JSExceptionPending.
    CallMethodIfCallable(self, other, result, method, argc, copies);
}

} // namespace

RValue* CallMethodValue(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue* callee,
                        RValue** args)
{
    // Keeps the method made from a function number alive until the call has ended.
    ScopedValue made;
    const RValue* method = callee;
    if (Function_IsNumberKind(RValue_GetKind(callee))) {
        const int32_t number = RValue_ToInt32(callee);
        if (!Function_NumberExists(number)) {
            ReportError("attempting to call invalid function with script index %d", number);
            return result;
        }
        Method_FromFunctionNumber(&made.value, number);
        method = &made.value;
    }
    if (RValue_GetKind(method) != VALUE_OBJECT || method->pObj == nullptr ||
        method->pObj->m_objectKind != OBJECT_KIND_SCRIPTREF) {
        ReportError("argument is not a method, unable to call");
        return result;
    }
    // Done only once the callee has passed the checks, so a refused call leaves result alone. A
    // body that writes nothing then yields undefined.
    RValue_Destroy(result);
    result->v64 = 0;
    result->kind = VALUE_UNDEFINED;
    auto* ref = static_cast<CScriptRef*>(method->pObj);
    // A native entry comes first here, whereas Method_Invoke tries it last, after script record
    // and builtin.
    if (ref->m_pNativeEntry == nullptr) {
        CallThroughRuntime(self, other, result, method, argc, args);
        return result;
    }
    // The direct call bypasses Method_Invoke, so the bound self has to be applied here as well.
    if (RValue_GetKind(&ref->m_boundSelf) == VALUE_OBJECT && ref->m_boundSelf.pObj != nullptr)
        self = ref->m_boundSelf.pObj;
    ref->m_pNativeEntry(self, other, result, argc, args);
    return result;
}

int32_t Method_DeclaredLength(CScriptRef* method)
{
    if (method->m_pMembers == nullptr)
        return 0;
    const int32_t lengthId = Code_Variable_Find_Slot_From_Name("length");
    const RValue* length = lengthId < 0 ? nullptr : method->FindMemberById(lengthId);
    // Only a "length" stored as a real counts. A missing one or one of another kind gives 0, and
    // then no arguments are padded.
    if (length == nullptr || RValue_GetKind(length) != VALUE_REAL)
        return 0;
    return static_cast<int32_t>(length->real);
}
