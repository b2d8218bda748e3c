/*
 * Evaluates bytecode sent by the debugger, for watches and breakpoint conditions.
 * Debug_ReadCodeBlock copies the bytes and patches in this process's variable ids, function ids
 * and debugger-string pushes, in that order. Debug_RunCode then wraps the block in a temporary
 * CCode and executes it in the current VM frame, or on an internal instance when no frame is
 * active. The interpreter globals it touches are saved and restored by RunScope, and a block that
 * cannot be prepared or run yields a fixed failure text as its value.
 */
#include "net/debugger/DebugCode.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugValue.h"
#include "net/debugger/Debug_InternalInstance.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/VM_Verify.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/debug/Debug_PauseState.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InternalObject.h"
#include "runtime/registry/Code_Function.h"

#include <cstring>
#include <memory>

namespace
{
constexpr uint32_t kVariableIdBits = 0x07FFFFFFu;
constexpr uint32_t kDebugStringPush = 0xC0070000u;
// A code index that names no entry of the game's code table.
constexpr int32_t kWatchCodeIndex = 0x7FFFFFF0;
const char* const kUnableToEvaluate = "Unable to evaluate";

// Created by the first evaluation that finds no VM frame and reused afterwards; null until then.
CInstance* s_internalInstance = nullptr;

// The code word at offset, when all four bytes lie in the code.
uint8_t* Word(std::vector<uint8_t>& code, int64_t offset)
{
    // With 10 bytes of code the last accepted offset is 6. Code shorter than 4 bytes makes the
    // limit negative, so no offset passes. The 64-bit offset lets callers add or subtract 4 from a
    // u32 without wrapping.
    if (offset < 0 || offset > static_cast<int64_t>(code.size()) - 4)
        return nullptr;
    return code.data() + offset;
}

// Walks the request's groups of patches: each a name and its entries of
// entrySize bytes. patch reads one entry and says whether it applied;
// false when the request runs out.
template <typename Patch>
bool ReadPatchGroups(DebugPacketReader& request, uint32_t entrySize, bool& ok, Patch patch)
{
    uint32_t groups = 0;
    if (!request.Count(groups, 8))
        return false;
    for (uint32_t g = 0; g < groups; ++g)
    {
        std::string name;
        uint32_t entries = 0;
        if (!request.Text(name) || !request.Count(entries, entrySize))
            return false;
        for (uint32_t e = 0; e < entries; ++e)
        {
            bool applied = false;
            // The two results differ: a false return means the request ran out and ends the walk,
            // while applied being false only marks the section as failed and the remaining entries
            // are still read.
            if (!patch(name, applied))
                return false;
            ok = ok && applied;
        }
    }
    return true;
}

bool PatchVariables(DebugPacketReader& request, std::vector<uint8_t>& code)
{
    bool ok = true;
    const bool read = ReadPatchGroups(request, 8, ok, [&](const std::string& name, bool& applied) {
        uint32_t kind = 0;
        uint32_t offset = 0;
        if (!request.U32(kind) || !request.U32(offset))
            return false;
        const int32_t kindId = Code_Variable_Find(name.c_str(), static_cast<int32_t>(kind));
        // The id sits in the word after the one the offset names, so offset 8 patches bytes 12 to
        // 15.
        uint8_t* word = Word(code, int64_t{offset} + 4);
        applied = word != nullptr && kindId >= 0;
        if (applied)
        {
            uint32_t value = 0;
            std::memcpy(&value, word, 4);
            // Only the low 27 bits are replaced; the upper five keep what the debugger sent. A
            // word of 0xA0000005 with id 0x123 becomes 0xA0000123.
            value = (value & ~kVariableIdBits) | (static_cast<uint32_t>(kindId) & kVariableIdBits);
            std::memcpy(word, &value, 4);
        }
        return true;
    });
    return read && ok;
}

bool PatchFunctions(DebugPacketReader& request, std::vector<uint8_t>& code, bool condition)
{
    bool ok = true;
    const bool read = ReadPatchGroups(request, 4, ok, [&](const std::string& name, bool& applied) {
        uint32_t offset = 0;
        if (!request.U32(offset))
            return false;
        int32_t id = -1;
        // Breakpoint conditions place the function id one word later than watches do: offset 12
        // patches bytes 16 to 19 for a condition and bytes 12 to 15 for a watch. The whole word is
        // replaced.
        uint8_t* word = Word(code, int64_t{offset} + (condition ? 4 : 0));
        applied = word != nullptr && Function_Find(name.c_str(), id);
        if (applied)
            std::memcpy(word, &id, 4);
        return true;
    });
    return read && ok;
}

bool ReadStrings(DebugPacketReader& request, DebugCodeBlock& block)
{
    uint32_t count = 0;
    if (!request.Count(count, 5))
        return false;
    block.strings.resize(count);
    for (std::string& text : block.strings)
        if (!request.Text(text))
            return false;
    uint32_t patches = 0;
    if (!request.Count(patches, 4))
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < patches; ++i)
    {
        uint32_t offset = 0;
        if (!request.U32(offset))
            return false;
        // The instruction word before the offset is turned into a debugger-string push, and the
        // word at the offset is left as sent. Offset 8 rewrites bytes 4 to 7; an offset below 4
        // goes negative and is refused.
        uint8_t* word = Word(block.code, int64_t{offset} - 4);
        if (word == nullptr)
        {
            ok = false;
            continue;
        }
        std::memcpy(word, &kDebugStringPush, 4);
    }
    return ok;
}

// Keeps the string table where debugger-string pushes find it, the link
// off so that the run neither serves the link nor stops for steps, and
// errors silenced: a failing watch answers that it failed, it neither
// shows an error nor ends the game.
class RunScope
{
public:
    // The initialisers save the old globals before the body overwrites them. Only the vector's
    // data pointer is published, so the vector must outlive this object and stay unchanged
    // meanwhile.
    explicit RunScope(const std::vector<const char*>& strings)
        : m_strings(Debug_PauseState.strings), m_count(Debug_PauseState.stringCount), m_link(Debug_Link),
          m_silenced(g_ErrorsSilenced), m_pumps(g_VMPumpsLeft)
    {
        g_ErrorsSilenced = 1;
        g_VMPumpsLeft = kPumps;
        Debug_PauseState.strings = strings.data();
        Debug_PauseState.stringCount = static_cast<int32_t>(strings.size());
        Debug_Link = nullptr;
    }
    // Also runs when an exception leaves the scope uncaught, so the game's own string table, link
    // and error settings come back in that case too.
    ~RunScope()
    {
        Debug_PauseState.strings = m_strings;
        Debug_PauseState.stringCount = m_count;
        Debug_Link = m_link;
        g_ErrorsSilenced = m_silenced;
        g_VMPumpsLeft = m_pumps;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    const char* const* m_strings;
    int32_t m_count;
    void* m_link;
    uint8_t m_silenced;
    uint32_t m_pumps;
    // About a million backward branches: far more than an expression takes.
    static constexpr uint32_t kPumps = 256;
};

std::unique_ptr<CCode> CodeOf(const char* name, const std::vector<uint8_t>& bytes)
{
    auto code = std::make_unique<CCode>(kWatchCodeIndex, 0);
    auto* buffer = new VMBuffer();
    buffer->m_length = static_cast<int32_t>(bytes.size());
    buffer->m_pCode = static_cast<uint8_t*>(MemoryManager::Alloc(bytes.size() + 4, __FILE__, __LINE__, true));
    // The run works on its own copy of the bytes, so the caller's block is not altered.
    std::memcpy(buffer->m_pCode, bytes.data(), bytes.size());
    code->m_pBytecode = buffer;
    code->m_pName = name;
    return code;
}

void SetFailed(RValue* out)
{
    // Releases whatever out held, so out must be an initialised value.
    RValue_Destroy(out);
    RValue_InitString(out, kUnableToEvaluate);
}
} // namespace

ZqObjectBase* Debug_InternalInstance()
{
    return s_internalInstance;
}

// The condition flag affects only where function ids are patched. The result is true only if every
// patch applied and the block is not empty.
bool Debug_ReadCodeBlock(DebugPacketReader& request, bool condition, DebugCodeBlock& block)
{
    uint32_t length = 0;
    if (!request.Count(length, 1))
        return false;
    block.code.resize(length);
    if (length > 0 && !request.Bytes(block.code.data(), length))
        return false;
    const bool variables = PatchVariables(request, block.code);
    const bool functions = variables && PatchFunctions(request, block.code, condition);
    const bool strings = functions && ReadStrings(request, block);
    return strings && length > 0;
}

bool Debug_RunCode(const char* name, const DebugCodeBlock& block, RValue* out)
{
    if (block.code.empty())
    {
        SetFailed(out);
        return false;
    }
    std::vector<const char*> strings;
    // These pointers borrow the block's strings, which stay in place because the block is const
    // and outlives the run.
    for (const std::string& text : block.strings)
        strings.push_back(text.c_str());
    const std::unique_ptr<CCode> code = CodeOf(name, block.code);
    // With an active frame the code shares its self, other, locals and arguments, so an expression
    // can name the local variables of the halted script. Without one, other is the global object
    // and there are no locals or arguments.
    VMFrame* frame = g_pCurrentVMFrame;
    ZqObjectBase* self = frame != nullptr ? frame->pSelf : nullptr;
    ZqObjectBase* other = frame != nullptr ? frame->pOther : nullptr;
    if (frame == nullptr)
    {
        if (s_internalInstance == nullptr)
            s_internalInstance = new CInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
        self = s_internalInstance;
        other = Variable_GlobalObject();
    }
    ScopedValue result;
    bool failed = false;
    {
        const RunScope scope(strings);
        // Cleared so that an error raised earlier is not taken for a failure of this run.
        g_ErrorRaised = 0;
        try
        {
            VMExec(code.get(), self, other, &result.value, frame != nullptr ? frame->pLocals : nullptr,
                   frame != nullptr ? frame->argCount : 0, frame != nullptr ? frame->pArgs : nullptr);
        }
        catch (const ZqTSLException&)
        {
            failed = true;
        }
        // Errors are silenced during the run, so failure is gathered from three places: a thrown
        // script exception, the raised-error flag, and bytecode that did not pass the
        // interpreter's check.
        failed = failed || g_ErrorRaised != 0 || code->m_bytecodeChecked != VM_CODE_CHECK_PASSED;
    }
    if (failed)
    {
        SetFailed(out);
        return false;
    }
    // The result was built in a temporary, so out is replaced only once the run is known to have
    // succeeded.
    RValue_Destroy(out);
    RValue_Assign(out, &result.value);
    return true;
}

void Debug_EvaluateWatches(DebugPacketReader& request, DebugPacketWriter& reply)
{
    // Each watch takes at least its id, a name and an empty block.
    uint32_t count = 0;
    if (!request.Count(count, 8))
        return;
    // The reply is the count, then an id and a value for each watch in request order.
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        std::string name;
        if (!request.U32(id) || !request.Text(name))
            return;
        DebugCodeBlock block;
        const bool ready = Debug_ReadCodeBlock(request, false, block);
        // A block that was read but could not be prepared still gets an entry holding the failure
        // text; a request that ran out ends the reply here.
        if (request.Failed())
            return;
        reply.U32(id);
        ScopedValue value;
        if (ready)
            Debug_RunCode("watch", block, &value.value);
        else
            SetFailed(&value.value);
        // Keeps an error raised by this watch from being seen by code that tests the flag later.
        g_ErrorRaised = 0;
        VM_WriteDebugValue(reply, &value.value);
    }
}

// A failed condition comes back as the failure text, a string rather than undefined. The buffer
// holds one code block from its first byte, and out is returned for convenience.
RValue* Debug_EvaluateBreakpointCondition(RValue* out, IBuffer* condition)
{
    DebugPacketReader request(condition->m_pData, static_cast<size_t>(condition->m_size));
    DebugCodeBlock block;
    if (Debug_ReadCodeBlock(request, true, block))
        Debug_RunCode("condition", block, out);
    else
        SetFailed(out);
    return out;
}
