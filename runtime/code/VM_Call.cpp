#include "base/console/Console.h"
#include "runtime/debug/Profiler.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Code_FunctionHooks.h"
#include "base/options/Options.h"
#include "runtime/registry/Script_Class.h"
#include "runtime/registry/Script_Main.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/InstanceResolve.h"
#include "runtime/code/JS_ArrayLike.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/MethodCall.h"
#include "base/console/ReportError.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/TypedOperand.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_FastPaths.h"
#include "runtime/code/VM_Abandon.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/VM_LocalCells.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/VM_Try.h"
#include "runtime/code/VM_Verify.h"
#include "runtime/code/ZqObjectBase.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{

constexpr int32_t kScriptBase = 100000;
constexpr int32_t kScriptLimit = 500000;
constexpr int32_t kScriptByArgument = 499999;
constexpr int32_t kExtensionBase = 500000;
constexpr int32_t kCodeWithoutLocals = 4;
constexpr int32_t kCodeKeepsLocals = 2;

uint8_t* StackTop(const VMFrame* frame)
{
    return frame->pStack + frame->stackSize;
}

int32_t FromTop(const VMFrame* frame, const void* p)
{
    return static_cast<int32_t>(StackTop(frame) - static_cast<const uint8_t*>(p));
}

// One more script call stays within the call depth limit (both depths lie
// within it, so their sum fits).
bool HasCallLevelLeft(const VMFrame* frame)
{
    return frame->outerDepth + frame->inlineDepth < VM_CALL_DEPTH_LIMIT - 1;
}

void ReleaseLocals(VMFrame* frame)
{
    if (frame->localsGiven == VM_LOCALS_OWNED && frame->pLocals != nullptr)
        VM_ReleaseLocals(frame->pLocals);
}

// The profiler's node of a code block: its index without the flag bit.
uint32_t ProfilerCodeId(const CCode* code)
{
    return static_cast<uint32_t>(code->m_index) & 0x7fffffffu;
}

// A code's length and prepared tables.
struct CodeTables
{
    int32_t length;
    const int32_t* index;
    const VMDecoded* decoded;
};

// Makes code (prepared) the frame's running code and gives its tables.
// Works from locals: a field just stored in the frame is not read back,
// which would wait for the store (the compiler may store neighbours as one
// piece).
inline CodeTables SwitchCode(VMFrame* frame, CCode* code)
{
    const VMBuffer* buffer = code->m_pBytecode;
    const int32_t length = buffer->m_length & ~3;
    int32_t* index = buffer->m_pInstructionIndex;
    const VMDecoded* decoded = buffer->m_pDecoded;
    frame->pCode = code;
    frame->pCodeBytes = buffer->m_pCode;
    frame->length = length;
    frame->pHandlers = buffer->m_pHandlers;
    frame->pIndex = index;
    frame->pDecoded = decoded;
    return {length, index, decoded};
}

// Code offset pc in a code's tables: its instruction number (negative
// between instructions) and record, null at or past the end or between
// instructions.
struct CodePosition
{
    int32_t instruction;
    const VMDecoded* at;
};

inline CodePosition FindPosition(const CodeTables& tables, int32_t pc)
{
    // An offset outside the code (negative ones too) ends it.
    const bool inside = static_cast<uint32_t>(pc) < static_cast<uint32_t>(tables.length);
    const int32_t instruction = inside ? tables.index[static_cast<uint32_t>(pc) / 4] : 0;
    return {instruction, inside && instruction >= 0 ? tables.decoded + instruction : nullptr};
}

// Makes code (prepared) the frame's running code at code offset pc; returns
// the record to run next, null at or past the end (the loop looks at the
// frame).
inline const VMDecoded* LoadCode(VMFrame* frame, CCode* code, int32_t pc)
{
    const CodePosition position = FindPosition(SwitchCode(frame, code), pc);
    frame->pc = pc;
    frame->instruction = position.instruction;
    return position.at;
}

// LoadCode for a pc whose record is known: nothing is looked up on the way
// to it.
inline const VMDecoded* LoadCodeAt(VMFrame* frame, CCode* code, int32_t pc, const VMDecoded* at)
{
    const CodeTables tables = SwitchCode(frame, code);
    frame->pc = pc;
    frame->instruction = static_cast<int32_t>(at - tables.decoded);
    return at;
}

// Writes the result over the deepest of the n argument cells at sp (pushes
// it when there are none); returns the new stack pointer.
uint8_t* PlaceResult(uint8_t* sp, int32_t n, const RValue& result)
{
    uint8_t* at = n > 0 ? sp + (n - 1) * 16 : sp - 16;
    VM_Store(at, result);
    return at;
}

// Releases the n argument cells and gives undefined as the call's result.
uint8_t* ResultUndefined(uint8_t* sp, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        VM_ReleaseCell(VM_VAR, sp + i * 16);
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    return PlaceResult(sp, n, undefined);
}

// Where the loop goes on after a call that ended at once (a native one, one
// that gave undefined): the instruction after the call, as the frame says.
VMStep AtHandlerEnd(uint8_t* sp, const VMFrame* frame)
{
    if (g_VMUnwind.active || frame->pc >= frame->length)
        return {sp, nullptr};
    return {sp, frame->pDecoded + frame->instruction};
}

// Widens the n argument cells at sp to cells, the added ones undefined
// (argument 0 stays on top), with extra bytes reserved below them; returns
// the new first cell, null when the stack cannot take them.
uint8_t* PadArguments(uint8_t* sp, VMFrame* frame, int32_t n, int32_t cells, int64_t extra)
{
    const int64_t added = cells > n ? (int64_t{cells} - n) * 16 : 0;
    if (added == 0 && extra == 0)
        return sp;
    sp = VM_StackReserve(sp, frame, added + extra);
    if (sp == nullptr || added == 0)
        return sp;
    std::memmove(sp - added, sp, static_cast<size_t>(n) * 16);
    sp -= added;
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    for (int32_t i = n; i < cells; ++i)
        VM_Store(sp + i * 16, undefined);
    return sp;
}

// Runs a native call on the n argument cells at sp; the cells are released
// however the call ends, and the result goes over the deepest of them
// unless an unwind resumes elsewhere.
template <typename Call>
uint8_t* CallNative(uint8_t* sp, int32_t n, VMFrame* frame, Call call)
{
    struct Arguments
    {
        uint8_t* cells;
        int32_t n;
        VMFrame* frame;
        ~Arguments()
        {
            g_pCurrentVMFrame = frame;
            g_pCurrentSelf = frame->pSelf;
            for (int32_t i = 0; i < n; ++i)
                VM_ReleaseCell(VM_VAR, cells + i * 16);
        }
    };
    ScopedValue result;
    result.value.kind = VALUE_UNDEFINED;
    {
        Arguments arguments{sp, n, frame};
        frame->builtinArgsEnd = FromTop(frame, sp + n * 16);
        call(&result.value, reinterpret_cast<RValue*>(sp));
    }
    if (g_VMUnwind.active)
        return sp;
    RValue placed;
    result.MoveTo(&placed);
    return PlaceResult(sp, n, placed);
}

// Calls builtin index with self. A builtin called with fewer arguments than
// it declares reads undefined for the missing ones (its argument count
// stays the one passed).
uint8_t* CallBuiltin(int32_t index, int32_t n, uint8_t* sp, VMFrame* frame, ZqObjectBase* self)
{
    if (index >= g_BuiltinFunctionCount || g_pBuiltinFunctions[index].function == nullptr) {
        VM_FatalError(frame, "DoCall :: builtin function %d does not exist", index);
        return sp;
    }
    const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[index];
    const char* savedName = g_pCurrentBuiltinName;
    g_pCurrentBuiltinName = entry.name;
    struct RestoreName
    {
        const char* name;
        ~RestoreName() { g_pCurrentBuiltinName = name; }
    } restore{savedName};
    StackTraceScope trace(entry.name, -1);
    ProfilerScope profile(PROFILER_GROUP_BUILTIN, static_cast<uint32_t>(index));
    const int32_t cells = std::max(n, entry.argumentCount);
    uint8_t* padded = PadArguments(sp, frame, n, cells, 0);
    if (padded == nullptr)
        return ResultUndefined(sp, n);
    sp = padded;
    return CallNative(sp, cells, frame,
                      [&](RValue* result, RValue* args) { entry.function(*result, self, frame->pOther, n, args); });
}

uint8_t* CallScriptIndex(int32_t index, int32_t n, uint8_t* sp, VMFrame* frame)
{
    CScript* script = Script_Data(index);
    if (script == nullptr) {
        VM_FatalError(frame, "call to non-existent script\n");
        return sp;
    }
    CCode* code = script->GetCode();
    if (code == nullptr || code->m_pBytecode == nullptr)
        return ResultUndefined(sp, n);
    uint8_t* callee = VM_CallScriptInline(code, n, sp, frame, nullptr).sp;
    return callee != nullptr ? callee : sp;
}

// A script call; 499999 takes the script index from argument 0.
uint8_t* CallScript(int32_t index, int32_t n, uint8_t* sp, VMFrame* frame)
{
    if (index == kScriptByArgument - kScriptBase && n > 0) {
        index = Arg_GetInt32(reinterpret_cast<RValue*>(sp), 0);
        VM_ReleaseCell(VM_VAR, sp);
        sp += 16;
        --n;
        if (index >= kScriptBase)
            index -= kScriptBase;
    }
    return CallScriptIndex(index, n, sp, frame);
}

uint8_t* CallExtension(int32_t id, int32_t n, uint8_t* sp, VMFrame* frame)
{
    return CallNative(sp, n, frame, [&](RValue* result, RValue* args) {
        HookTable<ExtensionResolver>::Current().call(frame->pSelf, frame->pOther, id, n, args, result);
    });
}

// The self a function value without a bound self runs with: the call's self
// value when it is an object, else the instance a number names. A number
// naming none leaves a script the current self; a native call reports it
// and gets null.
ZqObjectBase* ValueSelf(const RValue& selfValue, VMFrame* frame, bool native)
{
    const uint32_t kind = RValue_GetKind(&selfValue);
    if ((kind == VALUE_OBJECT || kind == VALUE_PTR) && selfValue.pObj != nullptr)
        return selfValue.pObj;
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL && kind != VALUE_REF)
        return frame->pSelf;
    const int32_t id = RValue_ToInt32(&selfValue);
    if (ZqObjectBase* object = Instance_ResolveId(frame->pSelf, frame->pOther, id))
        return object;
    if (!native)
        return frame->pSelf;
    ReportError("Unable to get object for index %d\n", id);
    return nullptr;
}

ZqObjectBase* MethodSelf(CScriptRef* method, const RValue& selfValue, VMFrame* frame, bool native)
{
    if (ZqObjectBase* bound = method->BoundSelf())
        return bound;
    return ValueSelf(selfValue, frame, native);
}


// A number as a function value stands for the method that names it, bound
// to nothing: a builtin, or a script run inline.
uint8_t* CallFunctionNumber(int32_t index, const RValue& selfValue, int32_t n, uint8_t* args, VMFrame* frame)
{
    const bool builtin = index >= 0 && index < g_BuiltinFunctionCount;
    CScript* script = index >= kScriptBase ? Script_Data(index - kScriptBase) : nullptr;
    if (!builtin && script == nullptr) {
        ReportError("attempting to call invalid function with script index %d", index);
        return ResultUndefined(args, n);
    }
    ZqObjectBase* self = ValueSelf(selfValue, frame, builtin);
    if (self == nullptr)
        return ResultUndefined(args, n);
    if (builtin) {
        GC_RootScope root(self);
        return CallBuiltin(index, n, args, frame, self);
    }
    CCode* code = script->GetCode();
    if (code == nullptr || code->m_pBytecode == nullptr)
        return ResultUndefined(args, n);
    uint8_t* callee = VM_CallScriptInline(code, n, args, frame, nullptr, 0, self).sp;
    return callee != nullptr ? callee : args;
}

// A bound method's "[[BoundArgs]]" go in front of the call's own arguments
// (bound argument 0 becomes argument 0); returns the new first cell, null
// when the stack cannot take them.
uint8_t* InsertBoundArguments(CScriptRef* method, uint8_t* args, int32_t& n, VMFrame* frame)
{
    // Most methods hold no members at all: no name lookup for them.
    if (method->BoundSelf() == nullptr || method->m_pMembers == nullptr)
        return args;
    const int32_t boundId = Code_Variable_Find_Slot_From_Name("[[BoundArgs]]");
    const RValue* bound = boundId < 0 ? nullptr : method->FindMemberById(boundId);
    ZqObjectBase* elements = bound != nullptr && RValue_GetKind(bound) == VALUE_OBJECT && bound->pObj != nullptr
                                 ? JS_ElementsObject(bound->pObj)
                                 : nullptr;
    if (elements == nullptr)
        return args;
    const auto count = static_cast<int32_t>(elements->m_variableCount);
    args = VM_StackReserve(args, frame, int64_t{count} * 16);
    if (args == nullptr)
        return nullptr;
    for (int32_t i = count - 1; i >= 0; --i) {
        RValue copy;
        RValue_CopyConstruct(&copy, elements->GetMemberSlot(i));
        args -= 16;
        VM_Store(args, copy);
    }
    n += count;
    return args;
}

// A method whose function is bytecode runs inline, in locals of its own
// that see the method's bound scope.
VMStep CallMethodInline(CScriptRef* method, ZqObjectBase* self, int32_t n, uint8_t* args, VMFrame* frame)
{
    CCode* code = static_cast<CScript*>(method->m_pScriptRecord)->GetCode();
    if (code == nullptr || code->m_pBytecode == nullptr)
        return AtHandlerEnd(ResultUndefined(args, n), frame);
    // Locals that see a bound scope, or that the code keeps, are made now;
    // any others on the first write to one, as a script's are.
    ZqObjectBase* locals = nullptr;
    const bool scoped = RValue_GetKind(&method->m_boundValue) == VALUE_OBJECT;
    if ((code->m_flags & kCodeWithoutLocals) == 0 && (scoped || (code->m_flags & kCodeKeepsLocals) != 0)) {
        locals = VM_NewLocals();
        if (scoped)
            locals->m_pPoolPrev = method->m_boundValue.pObj;
    }
    const VMStep callee = VM_CallScriptInline(code, n, args, frame, locals, Method_DeclaredLength(method), self);
    if (callee.sp == nullptr)
        return {args, nullptr};
    // Locals made for the call go with it unless the code keeps them.
    if (locals != nullptr && (code->m_flags & kCodeKeepsLocals) == 0)
        frame->localsGiven = VM_LOCALS_OWNED;
    return callee;
}

// "call" with a function value on the stack: the value, then the self
// value, then the n arguments.
uint8_t* CallValue(int32_t n, uint8_t* sp, VMFrame* frame)
{
    if (!VM_CanPop(frame, sp, 32 + n * 16))
        return sp;
    RValue function = VM_Load<RValue>(sp);
    RValue selfValue = VM_Load<RValue>(sp + 16);
    uint8_t* args = sp + 32;
    struct Release
    {
        RValue& function;
        RValue& selfValue;
        ~Release()
        {
            RValue_Destroy(&function);
            RValue_Destroy(&selfValue);
        }
    } release{function, selfValue};
    const uint32_t kind = RValue_GetKind(&function);
    if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL)
        return CallFunctionNumber(RValue_ToInt32(&function), selfValue, n, args, frame);
    if (!JS_IsMethodValue(&function)) {
        if (kind == VALUE_UNSET)
            JS_ThrowReferenceError("Invalid callv target");
        else if (!g_VMBadRefsIgnore)
            ReportError("Invalid callv target #2");
        return ResultUndefined(args, n);
    }
    return VM_CallMethod(static_cast<CScriptRef*>(function.pObj), selfValue, n, args, frame).sp;
}

// The call's arguments and the locals made for it, released should the call
// not take place.
class CallInputs
{
public:
    CallInputs(int32_t n, uint8_t* cells, ZqObjectBase* locals) : m_n(n), m_cells(cells), m_locals(locals) {}
    CallInputs(const CallInputs&) = delete;
    CallInputs& operator=(const CallInputs&) = delete;
    ~CallInputs()
    {
        if (m_cells == nullptr)
            return;
        for (int32_t i = 0; i < m_n; ++i)
            VM_ReleaseCell(VM_VAR, m_cells + i * 16);
        if (m_locals != nullptr)
            VM_ReleaseLocals(m_locals);
    }
    void Keep() { m_cells = nullptr; }

private:
    int32_t m_n;
    uint8_t* m_cells;
    ZqObjectBase* m_locals;
};

// Makes room for one more call level: the arguments widened to declared
// cells and the call record below them; returns the first argument cell,
// null after the overflow error (its inputs released) past the call depth
// limit or the largest stack.
uint8_t* EnterCall(CCode* code, int32_t n, uint8_t* sp, VMFrame* frame, ZqObjectBase* locals, int32_t declared)
{
    // The common call: the arguments as they are, room for the record.
    if (declared <= n && HasCallLevelLeft(frame) &&
        sp - frame->pStack - static_cast<int64_t>(sizeof(VMCallRecord)) >= VM_STACK_MARGIN)
        return sp;
    CallInputs inputs(n, sp, locals);
    uint8_t* args = nullptr;
    if (!HasCallLevelLeft(frame))
        VM_StackOverflow(frame, code->m_pName);
    else
        args = PadArguments(sp, frame, n, declared, static_cast<int64_t>(sizeof(VMCallRecord)));
    if (args != nullptr)
        inputs.Keep();
    return args;
}

// Saves the caller's state in the call record at record: it goes on at
// returnOffset (whose record is at, when known), and stands at callOffset
// until the result is placed.
void SaveCaller(uint8_t* record, const VMFrame* frame, int32_t returnOffset, int32_t callOffset, const VMDecoded* at)
{
    VM_RECORD_SET(record, marker, VM_CALL_RECORD_MARKER);
    VM_RECORD_SET(record, returnOffset, returnOffset);
    VM_RECORD_SET(record, callOffset, callOffset);
    VM_RECORD_SET(record, argumentCount, frame->argCount);
    VM_RECORD_SET(record, stackStart, FromTop(frame, frame->pStackStart));
    VM_RECORD_SET(record, localsGiven, frame->localsGiven);
    VM_RECORD_SET(record, argumentArea, FromTop(frame, frame->pArgs));
    VM_RECORD_SET(record, pSelf, frame->pSelf);
    VM_RECORD_SET(record, pOther, frame->pOther);
    VM_RECORD_SET(record, pCode, frame->pCode);
    VM_RECORD_SET(record, pTry, nullptr);
    VM_RECORD_SET(record, pLocals, frame->pLocals);
    VM_RECORD_SET(record, pReturn, at);
}

// Pushes the call record below the declared argument cells at first and
// switches the frame to code (prepared) at its start; gives the record and
// the callee's first record (null when the loop must look at the frame).
// The caller goes on after call, its call instruction, when one is given
// (the frame's position then is stale), else at its program counter,
// standing at the current instruction until the result is placed. Lean
// tells a callee known to name no local.
template <bool Lean = false>
VMStep EnterCallee(CCode* code, int32_t declared, uint8_t* first, VMFrame* frame, ZqObjectBase* locals,
                   ZqObjectBase* self, const VMDecoded* call = nullptr)
{
    auto* args = reinterpret_cast<RValue*>(first);
    uint8_t* record = first - sizeof(VMCallRecord);
    // The record after the call's is the return's: the end of the code's
    // when the call is its last instruction.
    if (call != nullptr)
        SaveCaller(record, frame, call->next, call->offset, call + 1);
    else
        SaveCaller(record, frame, frame->pc, frame->currentOffset, nullptr);
    const auto start = static_cast<int32_t>(code->m_scriptOrOwnerOffset);
    const CodePosition position = FindPosition(SwitchCode(frame, code), start);
    const VMDecoded* next = position.at;
    // Inside the prepared loop the callee's records keep its position, as
    // they keep the caller's: the frame's is set where the loop looks at it.
    if (call == nullptr || next == nullptr) {
        frame->pc = start;
        frame->instruction = position.instruction;
    }
    // A callee whose fast paths name no local keeps its caller's row of cells
    // (it reads none of them): no row is opened or closed for it.
    if (const int32_t slots = code->m_pBytecode->m_localSlotCount; !Lean && slots > 0)
        VM_LocalCells_Open(frame, slots);
    frame->pStackStart = record;
    frame->pArgs = args;
    frame->argCount = declared;
    g_CurrentArguments = CurrentArguments{declared, args};
    // Locals of its own are made on the first write to one.
    frame->pLocals = locals;
    frame->localsGiven =
        (code->m_flags & kCodeWithoutLocals) != 0 || locals != nullptr ? VM_LOCALS_GIVEN : VM_LOCALS_ON_FIRST_WRITE;
    // A method runs with its own self; the caller's comes back with the return.
    if (self != nullptr)
        frame->pSelf = self;
    g_pCurrentSelf = frame->pSelf;
    // No instruction of the callee has run yet.
    frame->currentOffset = -1;
    ++frame->inlineDepth;
    return {record, next};
}

// The call that most take: no trace or profiler to serve, the callee's
// bytecode prepared and checked, as many arguments as it declares, and room
// for one more call level.
bool TakesPlainCall(const CCode* code, int32_t declared, int32_t n, const uint8_t* sp, const VMFrame* frame)
{
    return (g_fTrace | g_ProfileFrame) == 0 && declared <= n && code->m_bytecodeChecked == VM_CODE_CHECK_PASSED &&
           code->m_pBytecode->m_pHandlers != nullptr && HasCallLevelLeft(frame) &&
           sp - frame->pStack - static_cast<int64_t>(sizeof(VMCallRecord)) >= VM_STACK_MARGIN;
}

[[gnu::noinline]] VMStep StartsBetweenInstructions(VMStep callee, VMFrame* frame)
{
    VM_FatalError(frame, "Code of %s starts between instructions", VM_CodeName(frame));
    return callee;
}

// The plain call: n arguments, as many as the callee declares or more. The
// error of a code that starts between instructions is raised out of line,
// so that the lean call makes no call at all.
template <bool Lean = false>
VMStep EnterPlainCall(CCode* code, int32_t n, uint8_t* sp, VMFrame* frame, ZqObjectBase* locals, ZqObjectBase* self,
                      const VMDecoded* call = nullptr)
{
    const VMStep callee = EnterCallee<Lean>(code, n, sp, frame, locals, self, call);
    if (callee.next == nullptr && frame->instruction < 0)
        return StartsBetweenInstructions(callee, frame);
    return callee;
}

// The lean call: the plain call of a callee whose fast paths name no local
// (it opens no row of local cells).
bool TakesLeanCall(const CCode* code, int32_t n, const uint8_t* sp, const VMFrame* frame)
{
    return TakesPlainCall(code, std::max(n, static_cast<int32_t>(code->m_argumentCount)), n, sp, frame) &&
           code->m_pBytecode->m_localSlotCount == 0;
}

} // namespace

VMStep VM_CallScriptInline(CCode* code, int32_t n, uint8_t* sp, VMFrame* frame, ZqObjectBase* locals, int32_t minimum,
                           ZqObjectBase* self)
{
    const int32_t declared = std::max({n, static_cast<int32_t>(code->m_argumentCount), minimum});
    if (TakesPlainCall(code, declared, n, sp, frame))
        return EnterPlainCall(code, n, sp, frame, locals, self);
    if (g_fTrace != 0)
        g_pDebugConsole->Output("script call = %s\n", code->m_pName != nullptr ? code->m_pName : "<unknown>");
    uint8_t* first = EnterCall(code, n, sp, frame, locals, declared);
    if (first == nullptr)
        return {nullptr, nullptr};
    if (code->m_pBytecode->m_pHandlers == nullptr)
        VMBuffer::Prepare(code->m_pBytecode);
    VMStep callee = EnterCallee(code, declared, first, frame, locals, self);
    if (g_ProfileFrame)
        Profiler::Begin(PROFILER_GROUP_CODE, ProfilerCodeId(code));
    if (frame->instruction < 0)
        VM_FatalError(frame, "Code of %s starts between instructions", VM_CodeName(frame));
    else if (code->m_bytecodeChecked != VM_CODE_CHECK_PASSED && !VM_CheckCode(code, frame))
        callee.next = nullptr;
    return {callee.sp, g_VMUnwind.active || frame->failed ? nullptr : callee.next};
}

namespace
{

// The code of a script method that takes the plain call: no members (so no
// bound arguments and no declared length), no bound scope, and no locals that
// the call must make for it; null otherwise.
CCode* PlainMethodCode(const CScriptRef* method, int32_t n, const uint8_t* args, const VMFrame* frame)
{
    if (method->m_pScriptRecord == nullptr || method->m_pMembers != nullptr ||
        RValue_GetKind(&method->m_boundValue) == VALUE_OBJECT)
        return nullptr;
    CCode* code = static_cast<CScript*>(method->m_pScriptRecord)->GetCode();
    if (code == nullptr || code->m_pBytecode == nullptr ||
        (code->m_flags & (kCodeWithoutLocals | kCodeKeepsLocals)) == kCodeKeepsLocals)
        return nullptr;
    return TakesPlainCall(code, std::max(n, static_cast<int32_t>(code->m_argumentCount)), n, args, frame) ? code
                                                                                                          : nullptr;
}

// The self of a method call found without a lookup: the bound one, or the
// object that the self value holds; null otherwise.
ZqObjectBase* KnownMethodSelf(const CScriptRef* method, const RValue& selfValue)
{
    if (ZqObjectBase* bound = method->BoundSelf())
        return bound;
    const uint32_t kind = RValue_GetKind(&selfValue);
    return kind == VALUE_OBJECT || kind == VALUE_PTR ? selfValue.pObj : nullptr;
}

[[gnu::noinline]] VMStep CallMethodFully(CScriptRef* method, const RValue& selfValue, int32_t n, uint8_t* args,
                                         VMFrame* frame, const VMDecoded* call)
{
    if (call != nullptr) {
        if (CCode* code = PlainMethodCode(method, n, args, frame))
            if (ZqObjectBase* self = MethodSelf(method, selfValue, frame, false))
                return EnterPlainCall(code, n, args, frame, nullptr, self, call);
        frame->currentOffset = call->offset;
        frame->pc = call->next;
        frame->instruction = static_cast<int32_t>(call - frame->pDecoded) + 1;
    }
    const bool native = method->m_pScriptRecord == nullptr;
    if (native && method->m_pBuiltin == nullptr && method->m_pNativeEntry == nullptr) {
        ReportError("Invalid callv target #1");
        return AtHandlerEnd(ResultUndefined(args, n), frame);
    }
    ZqObjectBase* self = MethodSelf(method, selfValue, frame, native);
    if (self == nullptr)
        return AtHandlerEnd(ResultUndefined(args, n), frame);
    uint8_t* withBound = InsertBoundArguments(method, args, n, frame);
    if (withBound == nullptr)
        return AtHandlerEnd(ResultUndefined(args, n), frame);
    args = withBound;
    if (!native)
        return CallMethodInline(method, self, n, args, frame);
    GC_RootScope root(self);
    return AtHandlerEnd(CallNative(args, n, frame,
                                   [&](RValue* result, RValue* cells) {
                                       Method_Invoke(self, frame->pOther, result, method, n, cells);
                                   }),
                        frame);
}

} // namespace

// The lean call makes no call on its way; anything else goes the full way.
[[gnu::flatten]] VMStep VM_CallMethod(CScriptRef* method, const RValue& selfValue, int32_t n, uint8_t* args,
                                      VMFrame* frame, const VMDecoded* call)
{
    CCode* code = call != nullptr ? PlainMethodCode(method, n, args, frame) : nullptr;
    ZqObjectBase* self =
        code != nullptr && code->m_pBytecode->m_localSlotCount == 0 ? KnownMethodSelf(method, selfValue) : nullptr;
    if (self == nullptr)
        return CallMethodFully(method, selfValue, n, args, frame, call);
    return EnterPlainCall<true>(code, n, args, frame, nullptr, self, call);
}

namespace
{

// The caller's state back from the call record at the frame's stack start,
// the callee's count argument cells at args released: the caller goes on
// past them. Unless Positioned, a return to a known record (in the prepared
// loop) leaves the frame's position to it.
template <bool Positioned = true>
VMStep RestoreCaller(VMFrame* frame, RValue* args, int32_t count)
{
    const uint8_t* record = frame->pStackStart;
    uint8_t* top = StackTop(frame);
    const int32_t stackStart = VM_RECORD_GET(record, stackStart);
    auto* callerArgs = reinterpret_cast<RValue*>(top - VM_RECORD_GET(record, argumentArea));
    const int32_t callerCount = VM_RECORD_GET(record, argumentCount);
    ZqObjectBase* self = VM_RECORD_GET(record, pSelf);
    frame->pSelf = self;
    frame->pOther = VM_RECORD_GET(record, pOther);
    // The caller stands at its call until the result is placed.
    frame->currentOffset = VM_RECORD_GET(record, callOffset);
    frame->pLocals = VM_RECORD_GET(record, pLocals);
    frame->localsGiven = VM_RECORD_GET(record, localsGiven);
    frame->pArgs = callerArgs;
    frame->argCount = callerCount;
    frame->pStackStart = stackStart < 0 ? top : top - stackStart;
    g_CurrentArguments = CurrentArguments{callerCount, callerArgs};
    g_pCurrentSelf = self;
    CCode* code = VM_RECORD_GET(record, pCode);
    const int32_t returnOffset = VM_RECORD_GET(record, returnOffset);
    const VMDecoded* at = VM_RECORD_GET(record, pReturn);
    if (!Positioned && at != nullptr) {
        SwitchCode(frame, code);
        return {reinterpret_cast<uint8_t*>(args + count), at};
    }
    const VMDecoded* next =
        at != nullptr ? LoadCodeAt(frame, code, returnOffset, at) : LoadCode(frame, code, returnOffset);
    return {reinterpret_cast<uint8_t*>(args + count), g_VMUnwind.active ? nullptr : next};
}

// The callee's row of local cells closed, when it opened one.
void CloseCalleeRow(VMFrame* frame)
{
    if (frame->pCode->m_pBytecode->m_localSlotCount > 0)
        VM_LocalCells_Close(frame);
}

} // namespace

VMStep VM_ReturnFromCall(uint8_t* sp, VMFrame* frame)
{
    const uint8_t* record = frame->pStackStart;
    if (VM_RECORD_GET(record, marker) != VM_CALL_RECORD_MARKER) {
        VM_FatalError(frame, "Interpreter stack corrupted in %s", VM_CodeName(frame));
        return {sp, nullptr};
    }
    --frame->inlineDepth;
    if (g_ProfileFrame)
        Profiler::EndIfEnabled();
    if (VM_RECORD_GET(record, pTry) != nullptr)
        VM_FreeTryRecords(reinterpret_cast<VMCallRecord*>(frame->pStackStart));
    ReleaseLocals(frame);
    CloseCalleeRow(frame);
    RValue* args = frame->pArgs;
    const int32_t count = frame->argCount;
    for (int32_t i = 0; i < count; ++i)
        RValue_Destroy(&args[i]);
    return RestoreCaller(frame, args, count);
}

uint8_t* VM_ReturnWith(uint8_t* sp, VMFrame* frame, uint32_t kind, double number)
{
    uint8_t* end = VM_ReturnFromCall(sp, frame).sp - 16;
    RValue result{};
    result.real = number;
    result.kind = kind;
    VM_Store(end, result);
    return end;
}

namespace
{

// The bytecode script that the fast loop's "call.i" at op calls; null for none.
CCode* CalledCode(const VMDecoded* op)
{
    const CScript* script = Script_Data(op->local2);
    CCode* code = script != nullptr ? script->GetCode() : nullptr;
    return code != nullptr && code->m_pBytecode != nullptr ? code : nullptr;
}

[[gnu::noinline]] VMStep CallScriptFully(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    CCode* code = CalledCode(op);
    const int32_t n = op->compare;
    if (code == nullptr || !VM_HasRoom(sp, frame) || sp + n * 16 > frame->pStackStart)
        return VM_RunHandler(op, sp, frame);
    if (TakesPlainCall(code, std::max(n, static_cast<int32_t>(code->m_argumentCount)), n, sp, frame))
        return EnterPlainCall(code, n, sp, frame, nullptr, nullptr, op);
    frame->currentOffset = op->offset;
    frame->pc = op->next;
    frame->instruction = static_cast<int32_t>(op - frame->pDecoded) + 1;
    const VMStep callee = VM_CallScriptInline(code, n, sp, frame, nullptr);
    return callee.sp != nullptr ? callee : VMStep{sp, nullptr};
}

} // namespace

// The fast loop's "call.i" of a bytecode script (its index decoded into
// local2, the argument count into compare) and its returns: each takes the
// call or the return in line, one function on the common path. The plain
// call leaves the caller's position to the call record alone; the lean one
// makes no call on its way, and anything else goes the full way.
[[gnu::flatten]] VMStep VM_CallScriptOperation(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    CCode* code = CalledCode(op);
    const int32_t n = op->compare;
    if (code == nullptr || sp + n * 16 > frame->pStackStart || !TakesLeanCall(code, n, sp, frame))
        return CallScriptFully(op, sp, frame);
    return EnterPlainCall<true>(code, n, sp, frame, nullptr, nullptr, op);
}

// Locals not yet found in this call are found by the pushes on their own,
// so that the common case makes no call before the callee runs.
[[gnu::flatten]] VMStep VM_CallAfterLocalPair(const VMDecoded* op, uint8_t* sp, VMFrame* frame)
{
    if (frame->pCells[op->local] == nullptr || frame->pCells[op[1].local] == nullptr)
        return op->alone(op, sp, frame);
    uint8_t* pushed = VM_PushLocalPair(op, sp, frame);
    if (pushed == nullptr)
        return op->alone(op, sp, frame);
    return VM_CallScriptOperation(op + 2, pushed, frame);
}

namespace
{

// The caller's instruction after the call takes the result at once when it
// stores it into a local or drops it (a holdable value, a cell that takes
// it by plain assignment): the result never reaches the stack.
[[gnu::noinline]] VMStep ReturnFully(const VMDecoded* ret, uint8_t* sp, VMFrame* frame, RValue value)
{
    frame->currentOffset = ret->offset;
    if (sp < frame->pStackStart)
        VM_ReleaseLeftovers(frame, sp, ret->offset);
    const VMStep caller = VM_ReturnFromCall(sp, frame);
    const VMDecoded* then = caller.next;
    if (then != nullptr && VM_Holdable(&value)) {
        if (VM_DiscardsValue(*then)) {
            RValue dropped = value;
            RValue_Destroy(&dropped);
            return {caller.sp, then + 1};
        }
        RValue* cell = VM_StoresLocal(*then) ? VM_LocalForWrite(frame, then) : nullptr;
        if (cell != nullptr && VM_Replaceable(cell)) {
            VM_MoveHoldable(cell, value);
            return {caller.sp, then + 1};
        }
    }
    uint8_t* end = caller.sp - 16;
    VM_Store(end, value);
    return {end, then};
}

// A return that needs no call on its way: nothing left on the callee's
// stack, a sound call record without try records, no profiler to serve, no
// locals object of the call's own and arguments that hold no reference to
// release.
bool ReturnsLean(const uint8_t* sp, const VMFrame* frame)
{
    const uint8_t* record = frame->pStackStart;
    if (sp < record || g_ProfileFrame || VM_RECORD_GET(record, marker) != VM_CALL_RECORD_MARKER ||
        VM_RECORD_GET(record, pTry) != nullptr || (frame->localsGiven == VM_LOCALS_OWNED && frame->pLocals != nullptr))
        return false;
    const RValue* end = frame->pArgs + frame->argCount;
    for (const RValue* arg = frame->pArgs; arg < end; ++arg)
        if (RValue_KindOwnsReference(arg->kind))
            return false;
    return true;
}

// The lean return hands a result that holds a reference, or a local not yet
// found, to the caller's next instruction on the stack, as it would come
// without it. In line in both returns, so that a number's kind is tested
// for nothing.
[[gnu::always_inline]] inline VMStep ReturnValueInline(const VMDecoded* ret, uint8_t* sp, VMFrame* frame, RValue value)
{
    if (!ReturnsLean(sp, frame))
        return ReturnFully(ret, sp, frame, value);
    --frame->inlineDepth;
    CloseCalleeRow(frame);
    const VMStep caller = RestoreCaller<false>(frame, frame->pArgs, frame->argCount);
    const VMDecoded* then = caller.next;
    if (then != nullptr && !RValue_KindOwnsReference(value.kind) && RValue_GetKind(&value) != VALUE_UNSET) {
        if (VM_DiscardsValue(*then))
            return {caller.sp, then + 1};
        RValue* cell = VM_StoresLocal(*then) ? frame->pCells[then->local] : nullptr;
        if (cell != nullptr && !RValue_KindOwnsReference(cell->kind) && VM_Replaceable(cell)) {
            VM_StoreWhole(reinterpret_cast<uint8_t*>(cell), value);
            return {caller.sp, then + 1};
        }
    }
    uint8_t* end = caller.sp - 16;
    VM_StoreWhole(end, value);
    return {end, then};
}

} // namespace

[[gnu::flatten]] VMStep VM_ReturnInline(const VMDecoded* ret, uint8_t* sp, VMFrame* frame, RValue value)
{
    return ReturnValueInline(ret, sp, frame, value);
}

[[gnu::flatten]] VMStep VM_ReturnNumber(const VMDecoded* ret, uint8_t* sp, VMFrame* frame, double number)
{
    return ReturnValueInline(ret, sp, frame, RValue{{number}, 0, VALUE_REAL});
}

VM_HANDLER(CallScriptFast)
{
    const int32_t n = VM_CallArgumentCount(word);
    if (!VM_CanPop(frame, sp, n * 16))
        return sp;
    return CallScriptIndex(VM_Load<int32_t>(operand) - kScriptBase, n, sp, frame);
}

VM_HANDLER(CallBuiltinFast)
{
    const int32_t n = VM_CallArgumentCount(word);
    if (!VM_CanPop(frame, sp, n * 16))
        return sp;
    GC_RootScope root(frame->pSelf);
    return CallBuiltin(VM_Load<int32_t>(operand), n, sp, frame, frame->pSelf);
}

VM_HANDLER(DoCall)
{
    const int32_t n = VM_CallArgumentCount(word);
    if (VM_FirstType(word) == VM_VAR && (word & VM_OPERAND_BIT) == 0)
        return CallValue(n, sp, frame);
    if (VM_FirstType(word) != VM_INT || (word & VM_OPERAND_BIT) == 0) {
        VM_FatalError(frame, "DoCall :: Execution Engine type error");
        return sp;
    }
    if (!VM_CanPop(frame, sp, n * 16))
        return sp;
    const auto m = VM_Load<int32_t>(operand);
    if (m >= 0 && m < kScriptBase)
        return CallBuiltin(m, n, sp, frame, frame->pSelf);
    if (m >= kScriptBase && m <= kScriptLimit)
        return CallScript(m - kScriptBase, n, sp, frame);
    if (m > kScriptLimit)
        return CallExtension(m - kExtensionBase, n, sp, frame);
    VM_FatalError(frame, "DoCall :: function %d does not exist", m);
    return sp;
}
