// The game-data packet's sections walked field by field to their end: an
// added object with its event lists, the builtin functions and variable
// names, and an added timeline; code is named by code-table index and
// offset, never by a memory address.
#include "animation/timelines/TimeLine_Table.h"
#include "net/debugger/DebugGameData.h"
#include "net/debugger/DebugPacket.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/registry/Code_Function.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Writes sections of the game-data packet into memory and reads them back with a bounds-checked
// cursor. Section runs one writer function and returns its bytes in a Walker, and the tests then
// read field after field in the order written. A read that does not fit clears ok and returns zero
// or an empty text, which lets the loops over records stop. After the last record the cursor must
// equal the size, so a field too many or too few shows up. The added object and timeline are
// deleted again.
struct Walker
{
    std::vector<uint8_t> bytes;
    size_t at = 0;
    bool ok = true;

    template <typename T> T Read()
    {
        T v{};
        if (at + sizeof v > bytes.size())
        {
            ok = false;
            return v;
        }
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    uint32_t U32() { return Read<uint32_t>(); }
    std::string Text()
    {
        const uint32_t count = U32();
        // The count includes the closing zero byte, so abc is sent as 4 and four bytes. The
        // conditions run left to right: a count of 0 is refused before count - 1 serves as an
        // index.
        if (!ok || count == 0 || at + count > bytes.size() || bytes[at + count - 1] != 0)
        {
            ok = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes.data() + at), count - 1);
        at += count;
        return text;
    }
};

template <typename Write> Walker Section(Write write)
{
    Walker walker;
    DebugPacketWriter out(walker.bytes);
    write(out);
    return walker;
}

TEST(DebugGameData, ObjectsListTheirEventTypesInOrder)
{
    const int32_t index = Object_Add();
    Walker w = Section(Debug_WriteObjects);
    EXPECT_EQ(w.U32(), 0x4F424A5Fu);
    const uint32_t count = w.U32();
    bool found = false;
    for (uint32_t i = 0; i < count && w.ok; ++i)
    {
        const uint32_t objectIndex = w.U32();
        w.U32(); // flags
        const auto sprite = static_cast<int32_t>(w.U32());
        w.U32(); // mask
        w.U32(); // depth
        const auto parent = static_cast<int32_t>(w.U32());
        const std::string name = w.Text();
        // An object has all fifteen lists, an empty one as a bare zero count, so the loop bound
        // must match the writer's.
        for (int type = 0; type < 15; ++type)
        {
            const uint32_t events = w.U32();
            for (uint32_t e = 0; e < events; ++e)
            {
                w.U32();
                w.U32();
                w.Read<uint64_t>();
                w.Text();
            }
        }
        // Other objects may be in the table, so the added one is picked out by its index.
        if (objectIndex == static_cast<uint32_t>(index))
        {
            found = true;
            // A missing sprite or parent is the word 0xFFFFFFFF, which reads as -1 once signed.
            EXPECT_EQ(sprite, -1);
            EXPECT_EQ(parent, -1);
            EXPECT_FALSE(name.empty());
        }
    }
    EXPECT_TRUE(w.ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(w.at, w.bytes.size());
    Object_Delete(index);
}

TEST(DebugGameData, FunctionsThenNamedVariablesWithTheirIds)
{
    Walker w = Section(Debug_WriteFunctions);
    EXPECT_EQ(w.U32(), 0x46554E43u);
    const uint32_t builtins = w.U32();
    EXPECT_EQ(builtins, static_cast<uint32_t>(g_BuiltinFunctionCount));
    for (uint32_t i = 0; i < builtins && w.ok; ++i)
        EXPECT_EQ(w.Text(), g_pBuiltinFunctions[i].name);
    const uint32_t names = w.U32();
    EXPECT_EQ(names, static_cast<uint32_t>(Code_Variable_NameCount()));
    for (uint32_t i = 0; i < names && w.ok; ++i)
    {
        // Ids run up from 100000 in list order, so the third name carries 100002.
        EXPECT_EQ(w.Read<int32_t>(), static_cast<int32_t>(100000 + i));
        w.Text();
    }
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.at, w.bytes.size());
}

TEST(DebugGameData, TimelinesRoomsAndScriptsWalkToTheirEnd)
{
    const int32_t timeline = TimeLine_Add();
    Walker timelines = Section(Debug_WriteTimelines);
    EXPECT_EQ(timelines.U32(), 0x544D4C4Eu);
    const uint32_t count = timelines.U32();
    EXPECT_EQ(count, static_cast<uint32_t>(TimeLine_Count()));
    std::string last;
    for (uint32_t i = 0; i < count && timelines.ok; ++i)
    {
        last = timelines.Text();
        const uint32_t moments = timelines.U32();
        for (uint32_t m = 0; m < moments; ++m)
        {
            timelines.U32();
            timelines.U32();
            timelines.Read<uint64_t>();
        }
    }
    // The timeline added above must be the last one listed.
    EXPECT_EQ(last, TimeLine_Name(timeline));
    EXPECT_EQ(timelines.at, timelines.bytes.size());
    TimeLine_Delete(timeline);

    Walker rooms = Section(Debug_WriteRoomCode);
    EXPECT_EQ(rooms.U32(), 0x43434F44u);
    const uint32_t roomCount = rooms.U32();
    EXPECT_EQ(roomCount, static_cast<uint32_t>(Room_Count()));
    for (uint32_t i = 0; i < roomCount && rooms.ok; ++i)
    {
        rooms.Text();
        // All ones marks a room entry without the u64; reading one anyway would shift every later
        // field by eight bytes.
        if (rooms.U32() != 0xFFFFFFFFu)
            rooms.Read<uint64_t>();
        const uint32_t placed = rooms.U32();
        for (uint32_t p = 0; p < placed; ++p)
        {
            rooms.U32();
            rooms.Read<uint64_t>();
            rooms.Text();
            rooms.U32();
        }
    }
    EXPECT_TRUE(rooms.ok);
    EXPECT_EQ(rooms.at, rooms.bytes.size());

    Walker scripts = Section(Debug_WriteScripts);
    EXPECT_EQ(scripts.U32(), 0x53435254u);
    const uint32_t scriptCount = scripts.U32();
    for (uint32_t i = 0; i < scriptCount && scripts.ok; ++i)
    {
        // All ones leaves out both u64 values, but the name follows in either case.
        if (scripts.U32() != 0xFFFFFFFFu)
        {
            const auto start = scripts.Read<uint64_t>();
            const auto end = scripts.Read<uint64_t>();
            // The upper half of the u64 is the code index and the lower half the offset. Both ends
            // must name the same code, and the start is at offset 0: for code index 5 it would be
            // 0x0000000500000000.
            EXPECT_EQ(start >> 32, end >> 32);
            EXPECT_EQ(static_cast<uint32_t>(start), 0u);
        }
        scripts.Text();
    }
    EXPECT_TRUE(scripts.ok);
    EXPECT_EQ(scripts.at, scripts.bytes.size());
}
} // namespace
