/*
 * Writes the interpreter's live state into a debugger packet, for a paused game through
 * VM_WriteExecutionState and for a running one through VM_WriteQuickState. Both call smaller
 * writers that append to the same DebugPacketWriter in a fixed order, so a reader reaches a
 * section only by consuming those before it. A section that was not requested still leaves a
 * placeholder, a zero or 0xFFFFFFFF, which keeps the layout readable. Lists of unknown length
 * reserve a word, count their entries while writing them and patch the count in afterwards.
 */
#include "net/debugger/DebugState.h"

#include "net/debugger/DebugDataStructures.h"
#include "net/debugger/DebugGameData.h"
#include "net/debugger/DebugInstanceRecord.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugServer.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/textures/TexturePages.h"
#include "net/debugger/DebugValue.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RValue.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "base/containers/CHash.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// In Debug_WriteSelf this word says that a tagged value follows; in VM_WriteCallStack it stands
// for a stack that is not listed.
constexpr uint32_t kNotAnInstance = 0xFFFFFFFFu;
// Global 100007 goes out as 7, while member and instance lists keep the full id.
constexpr int32_t kVariableIdBase = 100000;
constexpr uint64_t kNoFrame = ~0ull;
// Counts the words that follow it: 35 states, colour, alpha and the closing zero. It has to change
// together with kRenderStateCount, or the reader loses its place in the later sections.
constexpr uint32_t kRenderStateWords = 38;
// The limit applies per frame, not to the whole stack, because WriteCallRecords counts afresh for
// each frame.
constexpr uint32_t kCallRecordLimit = 100;

bool IsSet(const RValue* value)
{
    return value != nullptr && RValue_GetKind(value) != VALUE_UNSET;
}

// Methods and containers are the runtime's own, not the game's globals.
bool IsGameValue(const RValue* value)
{
    // Plain values and null objects pass here, so m_objectKind below is read only through a
    // non-null pointer.
    if (RValue_GetKind(value) != VALUE_OBJECT || value->pObj == nullptr)
        return true;
    const int32_t kind = value->pObj->m_objectKind;
    return kind != OBJECT_KIND_SCRIPTREF && kind != OBJECT_KIND_CONTAINER;
}

// Visits the set members of an object: its direct variables and its map.
template <typename Visit> void ForEachMember(ZqObjectBase* object, Visit visit)
{
    // A null object counts as having no members, so a frame without locals needs no check in the
    // callers.
    if (object == nullptr)
        return;
    // Direct variables carry no key, so their slot index serves as the id. VM_WriteGlobals leaves
    // out the ones below 100000.
    for (uint32_t i = 0; object->m_pVariables != nullptr && i < object->m_variableCount; ++i)
        if (IsSet(&object->m_pVariables[i]))
            visit(static_cast<int32_t>(i), &object->m_pVariables[i]);
    if (object->m_pMembers != nullptr)
        object->m_pMembers->ForEach([&](MemberMap::Element& e) {
            if (IsSet(e.value))
                visit(e.key, e.value);
        });
}

// Up to 100 entries of the frame's call records, most recent first: each
// holds the state of the code that made the call.
uint32_t WriteCallRecords(DebugPacketWriter& out, const VMFrame* frame)
{
    // Records store positions as distances down from the end of the stack memory. With a stack of
    // 4096 bytes, a distance of 256 means the address 3840 bytes above pStack.
    uint8_t* top = frame->pStack + frame->stackSize;
    const uint8_t* record = frame->pStackStart;
    uint32_t written = 0;
    // The walk ends at a null record, after 100 entries, or where the marker or the code pointer
    // is absent. The marker is tested first, since the other fields mean nothing without it.
    while (record != nullptr && written < kCallRecordLimit &&
           VM_RECORD_GET(record, marker) == VM_CALL_RECORD_MARKER && VM_RECORD_GET(record, pCode) != nullptr)
    {
        // The arguments lie side by side from this address upward, with argument 0 lowest.
        const auto* args = reinterpret_cast<const RValue*>(top - VM_RECORD_GET(record, argumentArea));
        const int32_t argc = VM_RECORD_GET(record, argumentCount);
        out.U64(Debug_CodeAddress(VM_RECORD_GET(record, pCode)));
        out.U32(static_cast<uint32_t>(VM_RECORD_GET(record, returnOffset)));
        Debug_WriteSelf(out, VM_RECORD_GET(record, pSelf));
        Debug_WriteSelf(out, VM_RECORD_GET(record, pOther));
        out.U32(static_cast<uint32_t>(argc));
        for (int32_t i = 0; i < argc; ++i)
            VM_WriteDebugValue(out, &args[i]);
        // Callers' locals are listed whenever the call stack is; the locals flag governs the
        // current frame alone.
        VM_WriteMemberListById(out, VM_RECORD_GET(record, pLocals), true);
        ++written;
        // The next older record sits at this record's own stack start, and a negative distance
        // ends the chain.
        const int32_t stackStart = VM_RECORD_GET(record, stackStart);
        record = stackStart < 0 ? nullptr : top - stackStart;
    }
    return written;
}

// Writes the same fields in the same order as one call record, so that the reader sees a uniform
// list. A change to the layout here has to be made in WriteCallRecords too.
void WriteFrameEntry(DebugPacketWriter& out, const VMFrame* frame)
{
    out.U64(frame->pCode != nullptr ? Debug_CodeAddress(frame->pCode) : 0);
    out.U32(static_cast<uint32_t>(frame->currentOffset));
    Debug_WriteSelf(out, frame->pSelf);
    Debug_WriteSelf(out, frame->pOther);
    out.U32(static_cast<uint32_t>(frame->argCount));
    for (int32_t i = 0; i < frame->argCount; ++i)
        VM_WriteDebugValue(out, &frame->pArgs[i]);
    VM_WriteMemberListById(out, frame->pLocals, true);
}

// u32 38, the 35 pending render states, the drawing colour and alpha
// (0-255), u32 0; without the flag u32 0.
void WriteRenderStates(DebugPacketWriter& out, int32_t flags)
{
    if ((flags & kDebugStateRenderStates) == 0)
        return out.U32(0);
    out.U32(kRenderStateWords);
    // State 0 is left out, so the loop gives kRenderStateCount - 1 words.
    for (int i = 1; i < kRenderStateCount; ++i)
        out.U32(RenderStateManager::GetRenderState(i));
    out.U32(GR_Draw_Get_Colour());
    // Rounds first and clamps after: alpha 0.5 gives 127.5 and is sent as 128, while 1.2 gives 306
    // and is sent as 255.
    out.U32(static_cast<uint32_t>(std::clamp(std::lround(GR_Draw_Get_Alpha() * 255.0f), 0L, 255L)));
    out.U32(0);
}

// With the flag: the ids of the texture pages in use, then the surfaces
// as pairs of surface id and texture id; otherwise two zero counts.
void WriteTexturesAndSurfaces(DebugPacketWriter& out, int32_t flags)
{
    const bool listed = (flags & kDebugStateTextures) != 0;
    const size_t pagesAt = out.Reserve();
    uint32_t pages = 0;
    for (int32_t id = 0; listed && g_TexturePages != nullptr && id < g_NumTexturePages; ++id)
    {
        const TexturePage* page = g_TexturePages[id];
        // The id sent is the table slot, so skipped pages show as gaps in the ids, and the count
        // covers written pages only.
        if (page == nullptr || page->inUse == 0 || page->texture == nullptr)
            continue;
        out.U32(static_cast<uint32_t>(id));
        ++pages;
    }
    out.Patch(pagesAt, pages);
    const size_t at = out.Reserve();
    uint32_t count = 0;
    for (const int32_t id : listed ? GR_Surface_Ids() : std::vector<int32_t>()) {
        if (!GR_Surface_Exists(id))
            continue;
        out.U32(static_cast<uint32_t>(id));
        out.U32(static_cast<uint32_t>(GR_Surface_GetTexture(id)));
        ++count;
    }
    out.Patch(at, count);
}
} // namespace

// A list that was not requested and an object with no set members look alike to the reader: a lone
// zero count.
void VM_WriteMemberListById(DebugPacketWriter& out, ZqObjectBase* object, bool listed)
{
    const size_t at = out.Reserve();
    uint32_t count = 0;
    if (listed)
        ForEachMember(object, [&](int32_t id, const RValue* value) {
            out.S32(id);
            VM_WriteDebugValue(out, value);
            ++count;
        });
    out.Patch(at, count);
}

void VM_WriteInstanceVariables(DebugPacketWriter& out, CInstance* instance)
{
    // With 250 names the limit is 100250: id 100249 is sent as a number alone, id 100250 as -1 and
    // its name. Direct slot indexes fall below the limit as well.
    const int32_t nameLimit = kVariableIdBase + Code_Variable_NameCount();
    const size_t at = out.Reserve();
    uint32_t count = 0;
    ForEachMember(instance, [&](int32_t id, const RValue* value) {
        if (id < nameLimit)
            out.S32(id);
        else
        {
            out.S32(-1);
            out.Text(Code_Variable_GetName(0, id));
        }
        VM_WriteDebugValue(out, value);
        ++count;
    });
    out.Patch(at, count);
}

void VM_WriteGlobals(DebugPacketWriter& out, bool listed)
{
    const size_t at = out.Reserve();
    uint32_t count = 0;
    if (listed)
        ForEachMember(Variable_GlobalObject(), [&](int32_t id, const RValue* value) {
            // The id test also keeps the subtraction below from going negative. Skipped members
            // return before the count is raised, so the patched count matches what was written.
            if (id < kVariableIdBase || !IsGameValue(value))
                return;
            out.S32(id - kVariableIdBase);
            VM_WriteDebugValue(out, value);
            ++count;
        });
    out.Patch(at, count);
}

void VM_WriteInstanceList(DebugPacketWriter& out, bool listed)
{
    const size_t at = out.Reserve();
    uint32_t count = 0;
    if (listed)
        Instance_IdTable().ForEach([&](CInstance* instance) {
            out.U32(static_cast<uint32_t>(instance->m_id));
            out.U32(static_cast<uint32_t>(instance->m_objectIndex));
            ++count;
        });
    out.Patch(at, count);
}

void Debug_WriteSelf(DebugPacketWriter& out, ZqObjectBase* object)
{
    // The kind is tested before the cast because m_id belongs to CInstance, not to its base.
    if (object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE)
        return out.U32(static_cast<uint32_t>(static_cast<CInstance*>(object)->m_id));
    out.U32(kNotAnInstance);
    // Wraps the bare pointer in a temporary value so that VM_WriteDebugValue can tag it. A null
    // object becomes an unset value, which is sent as its kind word alone.
    RValue value{};
    value.kind = object != nullptr ? VALUE_OBJECT : VALUE_UNSET;
    value.pObj = object;
    VM_WriteDebugValue(out, &value);
}

// Starts with the current frame's arguments and not its code, offset or self, because
// VM_WriteExecutionState has already written those.
void VM_WriteCallStack(DebugPacketWriter& out, const VMFrame* frame, bool listed)
{
    if (!listed || frame == nullptr)
        return out.U32(kNotAnInstance);
    out.U32(static_cast<uint32_t>(frame->argCount));
    for (int32_t i = 0; i < frame->argCount; ++i)
        VM_WriteDebugValue(out, &frame->pArgs[i]);
    const size_t at = out.Reserve();
    // The current frame adds only its call records, while each outer frame adds itself and its
    // records. With 2 records here and one parent holding 3, the count is 2 + 1 + 3 = 6.
    uint32_t count = WriteCallRecords(out, frame);
    for (const VMFrame* outer = frame->pParent; outer != nullptr; outer = outer->pParent)
    {
        WriteFrameEntry(out, outer);
        count += 1 + WriteCallRecords(out, outer);
    }
    out.Patch(at, count);
}

void VM_WriteExecutionState(DebugPacketWriter& out, int32_t flags)
{
    const VMFrame* frame = g_pCurrentVMFrame;
    // Without a running frame this one word replaces everything up to and including the call
    // stack; the globals and later sections follow either way. A frame that has no code writes 0
    // instead, so the two cases stay distinct.
    if (frame == nullptr)
        out.U64(kNoFrame);
    else
    {
        out.U64(frame->pCode != nullptr ? Debug_CodeAddress(frame->pCode) : 0);
        out.U32(static_cast<uint32_t>(frame->currentOffset));
        Debug_WriteSelf(out, frame->pSelf);
        Debug_WriteSelf(out, frame->pOther);
        VM_WriteMemberListById(out, frame->pLocals, (flags & kDebugStateLocals) != 0);
        ZqObjectBase* self = frame->pSelf;
        // The 1 announces an instance record. The 0 covers both a self that was not requested and
        // one that is no instance, such as a struct.
        if ((flags & kDebugStateSelf) != 0 && self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE)
        {
            out.U32(1);
            VM_WriteInstanceRecord(out, static_cast<CInstance*>(self), g_fFormat2);
        }
        else
            out.U32(0);
        VM_WriteCallStack(out, frame, (flags & kDebugStateCallStack) != 0);
    }
    VM_WriteGlobals(out, (flags & kDebugStateGlobals) != 0);
    Debug_WriteConsoleOutput(out);
    VM_WriteDsCounts(out);
    VM_WriteInstanceList(out, (flags & kDebugStateInstances) != 0);
    WriteRenderStates(out, flags);
    WriteTexturesAndSurfaces(out, flags);
    // Unlike the console text, the message is not cleared by being written, so a repeated dump can
    // carry it again.
    out.Text(g_DebugState.errorMessage.c_str());
}

// Reads no interpreter frame, and leaves the captured console text in place for whichever query
// takes it.
void VM_WriteQuickState(DebugPacketWriter& out, int32_t flags)
{
    VM_WriteGlobals(out, (flags & kDebugStateGlobals) != 0);
    VM_WriteDsCounts(out);
    VM_WriteInstanceList(out, (flags & kDebugStateInstances) != 0);
}

void Debug_WriteMemory(DebugPacketWriter& out)
{
    const auto pools = static_cast<uint64_t>(MemoryManager::BucketFreeBytes());
    const uint64_t heap = MemoryManager::HeapBytesInUse();
    // The debugger's own console capture and reply buffer are taken off so that the figure is
    // closer to what the game uses.
    const uint64_t own = kDebugConsoleCapture + g_DebugState.reply.capacity();
    // Compares before subtracting because the values are unsigned and would wrap. With 1000 KB of
    // heap, 300 KB in pools and 100 KB of its own the result is 600 KB; with 350 KB of heap it is
    // 0.
    const uint64_t used = heap > pools + own ? heap - pools - own : 0;
    out.U32(static_cast<uint32_t>(used));
    out.U64(pools);
}

void Debug_WriteConsoleOutput(DebugPacketWriter& out)
{
    out.Text(g_DebugState.console.c_str());
    g_DebugState.console.clear();
}
