/*
 * Builds the packet that lists the game's code and the places that use it. Debug_SendGameData
 * clears the reply, writes the header and version, appends the six sections in a fixed order and
 * sends the result. A section starts with a four-letter tag, and a count that depends on skipped
 * entries is reserved first and patched after the loop. The code list pairs ids with names; the
 * object, script, room and timeline sections then refer to code by id and by addresses built from
 * the id.
 */
#include "net/debugger/DebugGameData.h"

#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Table.h"
#include "base/console/Console.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugQuery.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Class.h"
#include "runtime/registry/Script_Main.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

namespace
{
// Debug_CodeId clears the top bit, so no code id can equal this value.
constexpr uint32_t kNoCode = 0xFFFFFFFFu;
constexpr uint32_t kGameDataVersion = 17;
// Event types 0 to 14 are sent; an event of any other type appears in no group.
constexpr int32_t kObjectEventTypes = 15;
constexpr uint32_t kCodeIndexBits = 0x7FFFFFFFu;
constexpr int32_t kVariableIdBase = 100000;

// Code id, code address and name of an event's code.
void WriteEventCode(DebugPacketWriter& out, const CCode* code)
{
    // The id tells whether there is code. Address 0 cannot do so alone, because it is also the
    // address of code 0 at offset 0.
    out.U32(code != nullptr ? Debug_CodeId(code) : kNoCode);
    out.U64(code != nullptr ? Debug_CodeAddress(code) : 0);
    out.Text(code != nullptr ? code->m_pName : nullptr);
}

void WriteObjectEvents(DebugPacketWriter& out, CObject* object)
{
    // The map is walked once per type to group its events. A group's type is given only by its
    // position, so a type without events still writes a count of 0.
    for (int32_t type = 0; type < kObjectEventTypes; ++type)
    {
        const size_t at = out.Reserve();
        uint32_t count = 0;
        object->m_events.ForEach([&](ObjectEventMap::Element& e) {
            // An event that exists but has no code passes this test, is written with the no-code
            // marks and is counted.
            if (Event_KeyType(e.key) != type || e.value == nullptr)
                return;
            out.U32(static_cast<uint32_t>(Event_KeySubtype(e.key)));
            WriteEventCode(out, e.value->m_pCode);
            ++count;
        });
        out.Patch(at, count);
    }
}

// A moment is one number that stands for either a script or an event, so the zero and script tests
// must come before it is followed as an event.
const CCode* MomentCode(uintptr_t moment)
{
    if (moment == 0)
        return nullptr;
    if (TimeLineCode_IsScript(moment))
    {
        const CScript* script = Script_Data(TimeLineCode_ScriptIndex(moment));
        return script != nullptr ? script->GetCode() : nullptr;
    }
    return TimeLineCode_Event(moment)->m_pCode;
}
} // namespace

uint64_t Debug_CodeAddress(const CCode* code, uint32_t offset)
{
    // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined. Id 3 with
    // offset 16 gives 0x0000000300000010.
    return (static_cast<uint64_t>(Debug_CodeId(code)) << 32) | offset;
}

uint32_t Debug_CodeId(const CCode* code)
{
    // An index of -1 would come out as 0x7FFFFFFF.
    return static_cast<uint32_t>(code->m_index) & kCodeIndexBits;
}

void Debug_WriteCodeList(DebugPacketWriter& out)
{
    out.U32(0x434F4445); // "CODE"
    const size_t at = out.Reserve();
    uint32_t written = 0;
    for (int32_t i = 0; i < g_CodeObjects.count; ++i)
    {
        const CCode* code = Code_GetByIndex(i);
        if (code == nullptr)
            continue;
        // The id here is the table position, while the other sections send m_index through
        // Debug_CodeId; the two must agree for the debugger to match them.
        out.U32(static_cast<uint32_t>(i));
        out.Text(code->m_pName);
        ++written;
    }
    out.Patch(at, written);
    g_pDebugConsole->Output("%d code buffers added (%d)\n", static_cast<int>(written), static_cast<int>(out.Size()));
}

void Debug_WriteObjects(DebugPacketWriter& out)
{
    out.U32(0x4F424A5F); // "OBJ_"
    const size_t at = out.Reserve();
    uint32_t count = 0;
    Object_Table().ForEach([&](CObject* object) {
        out.U32(static_cast<uint32_t>(object->m_index));
        out.U32(object->m_flags);
        out.U32(static_cast<uint32_t>(object->m_spriteIndex));
        out.U32(static_cast<uint32_t>(object->m_maskIndex));
        out.U32(static_cast<uint32_t>(object->m_depth));
        out.U32(static_cast<uint32_t>(object->m_parentIndex));
        out.Text(object->m_pName);
        WriteObjectEvents(out, object);
        ++count;
    });
    out.Patch(at, count);
}

void Debug_WriteScripts(DebugPacketWriter& out)
{
    out.U32(0x53435254); // "SCRT"
    const size_t at = out.Reserve();
    const int32_t count = Script_GetCount();
    // Slots without a script are written too, because a script's index is given only by its
    // position in the list.
    for (int32_t i = 0; i < count; ++i)
    {
        const CScript* script = Script_Data(i);
        const CCode* code = script != nullptr ? script->GetCode() : nullptr;
        // Without code only the mark is written and no addresses, so the reader must look at the
        // id before it reads on. The name follows in both cases.
        if (code == nullptr)
            out.U32(kNoCode);
        else
        {
            // The second address marks the end of the bytecode: code 5 with 64 bytes runs from
            // 0x0000000500000000 to 0x0000000500000040. Without bytecode the two are equal.
            const uint32_t length =
                code->m_pBytecode != nullptr ? static_cast<uint32_t>(code->m_pBytecode->m_length) : 0;
            out.U32(Debug_CodeId(code));
            out.U64(Debug_CodeAddress(code));
            out.U64(Debug_CodeAddress(code, length));
        }
        out.Text(script != nullptr ? script->GetName() : nullptr);
    }
    out.Patch(at, static_cast<uint32_t>(count));
}

void Debug_WriteFunctions(DebugPacketWriter& out)
{
    out.U32(0x46554E43); // "FUNC"
    out.U32(static_cast<uint32_t>(g_BuiltinFunctionCount));
    // Builtin names are sent without an id; a name's position is its index in the function table.
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        out.Text(g_pBuiltinFunctions[i].name);
    const size_t at = out.Reserve();
    const int32_t names = Code_Variable_NameCount();
    // Variable names do carry their id, which is 100000 for the first and 100001 for the next.
    for (int32_t i = 0; i < names; ++i)
    {
        out.S32(i + kVariableIdBase);
        out.Text(Code_Variable_GetName(0, i + kVariableIdBase));
    }
    out.Patch(at, static_cast<uint32_t>(names));
}

void Debug_WriteRoomCode(DebugPacketWriter& out)
{
    out.U32(0x43434F44); // "CCOD"
    const int32_t rooms = Room_Count();
    out.U32(static_cast<uint32_t>(rooms));
    // A missing room still writes a record, with no name, no code and 0 instances, so that
    // positions stay room indices.
    for (int32_t i = 0; i < rooms; ++i)
    {
        const CRoom* room = Room_Data(i);
        out.Text(room != nullptr ? room->m_pName : nullptr);
        const CCode* creation = room != nullptr ? Code_GetByIndex(room->m_creationCodeId) : nullptr;
        out.U32(creation != nullptr ? Debug_CodeId(creation) : kNoCode);
        // The address is left out when there is no code, unlike in the event and timeline records,
        // where it is written as 0.
        if (creation != nullptr)
            out.U64(Debug_CodeAddress(creation));
        const size_t at = out.Reserve();
        uint32_t count = 0;
        if (room != nullptr)
        {
            // Only instances with creation code are listed, so the count can be lower than the
            // number of records.
            for (const RoomInstanceRecord& record : room->m_instanceRecords)
            {
                const CCode* code = Code_GetByIndex(record.creationCode);
                if (code == nullptr)
                    continue;
                out.U32(Debug_CodeId(code));
                out.U64(Debug_CodeAddress(code));
                out.Text(nullptr); // placed instances carry no name here
                out.U32(static_cast<uint32_t>(record.id));
                ++count;
            }
        }
        out.Patch(at, count);
    }
}

void Debug_WriteTimelines(DebugPacketWriter& out)
{
    out.U32(0x544D4C4E); // "TMLN"
    const int32_t timelines = TimeLine_Count();
    out.U32(static_cast<uint32_t>(timelines));
    for (int32_t i = 0; i < timelines; ++i)
    {
        const CTimeLine* timeline = TimeLine_Data(i);
        out.Text(TimeLine_Exists(i) ? TimeLine_Name(i) : nullptr);
        // A missing timeline gets 0 moments, which also keeps the loop below from using the null
        // pointer.
        const int32_t moments = timeline != nullptr ? timeline->GetMomentCount() : 0;
        out.U32(static_cast<uint32_t>(moments));
        for (int32_t m = 0; m < moments; ++m)
        {
            // A moment without code is still written, so the count sent before the loop stays
            // true.
            const CCode* code = MomentCode(timeline->GetMomentEvent(m));
            out.U32(static_cast<uint32_t>(timeline->GetMomentTime(m)));
            out.U32(code != nullptr ? Debug_CodeId(code) : kNoCode);
            out.U64(code != nullptr ? Debug_CodeAddress(code) : 0);
        }
    }
}

void Debug_SendGameData(zqSocket* link, std::vector<uint8_t>& reply)
{
    // The caller's buffer may still hold an earlier reply, which would otherwise stand in front of
    // this one.
    reply.clear();
    DebugPacketWriter out(reply);
    Debug_WriteReplyHeader(out, 2);
    out.U32(0x5645525F); // "VER_"
    out.U32(kGameDataVersion);
    out.U32(0);
    Debug_WriteCodeList(out);
    Debug_WriteObjects(out);
    Debug_WriteScripts(out);
    Debug_WriteFunctions(out);
    Debug_WriteRoomCode(out);
    Debug_WriteTimelines(out);
    Debug_SendReply(link, reply);
}
