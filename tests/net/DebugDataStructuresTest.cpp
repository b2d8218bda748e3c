// The debugger's data-structure dumps and element setters: the range
// header's start rules, each kind's order (stack from the top, queue from
// the head, priority values with their priorities, map keys with values),
// the grid's column rules, and the refusals for missing structures and
// elements out of range.
#include "net/debugger/DebugDataStructures.h"
#include "net/debugger/DebugPacket.h"
#include "runtime/datastructures/Builtins_DsGrid.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Builtins_DsPriority.h"
#include "runtime/datastructures/Builtins_DsQueue.h"
#include "runtime/datastructures/Builtins_DsStack.h"
#include "tests/support/DsTestSupport.h"

#include <cstring>

namespace
{
// Builds data structures through the script builtins, has the debugger write them into a byte
// vector and reads the bytes back in order. Ds finds a builtin by name, Filled creates a structure
// and adds numbers to it, and Write returns a Dump whose cursor starts at the first byte. Reads
// must follow the order of writing, since each moves the cursor on. The setter test goes the other
// way: it stores values with Debug_SetDataStructureValue and checks them through fresh dumps.
TSLBuiltinFunction Ds(const std::string& name)
{
    const struct
    {
        const DsBuiltinRow* rows;
        int32_t count;
    } tables[] = {{g_DsListBuiltins, g_DsListBuiltinCount},   {g_DsMapBuiltins, g_DsMapBuiltinCount},
                  {g_DsStackBuiltins, g_DsStackBuiltinCount}, {g_DsQueueBuiltins, g_DsQueueBuiltinCount},
                  {g_DsPriorityBuiltins, g_DsPriorityBuiltinCount}, {g_DsGridBuiltins, g_DsGridBuiltinCount}};
    for (const auto& table : tables)
        for (int32_t i = 0; i < table.count; ++i)
            if (name == table.rows[i].name)
                return table.rows[i].function;
    ADD_FAILURE() << "no builtin " << name;
    return nullptr;
}

// Reads back what a writer wrote: u32 words and number values (kind 0, f64).
struct Dump
{
    std::vector<uint8_t> bytes;
    size_t at = 0;

    // The cursor moves on even when too few bytes are left, so a short dump gives a zero, a failed
    // check and an AtEnd that stays false.
    uint32_t U32()
    {
        uint32_t v = 0;
        EXPECT_LE(at + 4, bytes.size());
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    }
    double F64()
    {
        double v = 0;
        EXPECT_LE(at + 8, bytes.size());
        if (at + 8 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 8);
        at += 8;
        return v;
    }
    // A number takes 12 bytes, the kind word and the f64; the f64 is read even when the kind is
    // wrong, so later reads stay in step.
    double Number()
    {
        EXPECT_EQ(U32(), 0u); // a real
        return F64();
    }
    bool AtEnd() const { return at == bytes.size(); }
};

Dump Write(uint32_t kind, int32_t index, int32_t start)
{
    Dump dump;
    DebugPacketWriter out(dump.bytes);
    Debug_WriteDataStructure(out, kind, index, start);
    return dump;
}

// Adds 0 up to count - 1 in that order, so a value also tells when it was added: after five pushes
// the top of a stack is 4.
int32_t Filled(const char* create, const char* add, int32_t count)
{
    const double index = CallDsReal(Ds(create), {});
    for (int32_t i = 0; i < count; ++i)
        CallDs(Ds(add), {Num(index), Num(i)});
    return static_cast<int32_t>(index);
}

class DebugDataStructures : public DsTest
{
};

TEST_F(DebugDataStructures, ListRangeFollowsTheStart)
{
    const int32_t list = Filled("ds_list_create", "ds_list_add", 51);
    const struct
    {
        // Of 51 entries, start 10 leaves 41 and start 0 is cut to 50. Starts 51 and 70 leave
        // nothing, and -1 sends none of a list this long.
        int32_t start;
        uint32_t n;
        double first;
    } cases[] = {{-1, 0, 0}, {10, 41, 10}, {0, 50, 0}, {51, 0, 0}, {70, 0, 0}};
    for (const auto& c : cases)
    {
        Dump dump = Write(kDebugDsList, list, c.start);
        EXPECT_EQ(dump.U32(), 51u) << c.start;
        EXPECT_EQ(dump.U32(), c.n) << c.start;
        // With nothing sent there is no value to read, and Number would run past the end.
        if (c.n > 0) {
            EXPECT_EQ(dump.Number(), c.first) << c.start;
        }
    }
    // A short list with a negative start sends all of it.
    const int32_t small = Filled("ds_list_create", "ds_list_add", 3);
    Dump dump = Write(kDebugDsList, small, -1);
    EXPECT_EQ(dump.U32(), 3u);
    EXPECT_EQ(dump.U32(), 3u);
    for (double expected : {0.0, 1.0, 2.0})
        EXPECT_EQ(dump.Number(), expected);
    // Two header words and three numbers make 8 + 36 = 44 bytes.
    EXPECT_TRUE(dump.AtEnd());
}

TEST_F(DebugDataStructures, EachKindComesInItsOwnOrder)
{
    const struct
    {
        uint32_t kind;
        const char* create;
        const char* add;
        std::vector<double> values;
    } cases[] = {{kDebugDsStack, "ds_stack_create", "ds_stack_push", {3, 2, 1, 0}},
                 {kDebugDsQueue, "ds_queue_create", "ds_queue_enqueue", {1, 2, 3, 4}}};
    for (const auto& c : cases)
    {
        // Five adds give 0 to 4. The pop takes 4 and leaves 3, 2, 1, 0 from the top; the dequeue
        // takes 0 and leaves 1, 2, 3, 4 from the head.
        const int32_t index = Filled(c.create, c.add, 5);
        CallDs(Ds(c.kind == kDebugDsQueue ? "ds_queue_dequeue" : "ds_stack_pop"), {Num(index)});
        Dump dump = Write(c.kind, index, 1);
        EXPECT_EQ(dump.U32(), 4u) << c.create;
        EXPECT_EQ(dump.U32(), 3u) << c.create;
        // One taken away, then from entry 1 of what is left.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(dump.Number(), c.values[1 + i]) << c.create;
        EXPECT_TRUE(dump.AtEnd()) << c.create;
    }
    const double priority = CallDsReal(Ds("ds_priority_create"), {});
    CallDs(Ds("ds_priority_add"), {Num(priority), Num(7), Num(2.5)});
    Dump queue = Write(kDebugDsPriority, static_cast<int32_t>(priority), 0);
    EXPECT_EQ(queue.U32(), 1u);
    EXPECT_EQ(queue.U32(), 1u);
    EXPECT_EQ(queue.Number(), 7);
    // The priority is a bare f64 with no kind word, so the entry takes 12 + 8 = 20 bytes.
    EXPECT_EQ(queue.F64(), 2.5);
    EXPECT_TRUE(queue.AtEnd());

    const double map = CallDsReal(Ds("ds_map_create"), {});
    CallDs(Ds("ds_map_add"), {Num(map), Num(10), Num(100)});
    CallDs(Ds("ds_map_add"), {Num(map), Num(20), Num(200)});
    Dump entries = Write(kDebugDsMap, static_cast<int32_t>(map), 0);
    EXPECT_EQ(entries.U32(), 2u);
    EXPECT_EQ(entries.U32(), 2u);
    // The pairs may come in either order. Each value is ten times its key, so a value beside the
    // wrong key fails.
    for (int i = 0; i < 2; ++i)
    {
        const double key = entries.Number();
        EXPECT_EQ(entries.Number(), key * 10);
    }
    EXPECT_TRUE(entries.AtEnd());
}

TEST_F(DebugDataStructures, GridColumnsFollowTheStart)
{
    const struct
    {
        // A negative start sends a grid 20 wide whole and nothing of one 21 wide. Start 3 sends
        // one column, and start 5 is past the end of a grid 5 wide.
        int32_t width;
        int32_t height;
        int32_t start;
        uint32_t columns;
    } cases[] = {{20, 20, -1, 20}, {21, 20, -1, 0}, {21, 20, 3, 1}, {5, 2, 5, 0}};
    for (const auto& c : cases)
    {
        const double grid = CallDsReal(Ds("ds_grid_create"), {Num(c.width), Num(c.height)});
        CallDs(Ds("ds_grid_set"), {Num(grid), Num(3), Num(1), Num(42)});
        Dump dump = Write(kDebugDsGrid, static_cast<int32_t>(grid), c.start);
        EXPECT_EQ(dump.U32(), static_cast<uint32_t>(c.width));
        EXPECT_EQ(dump.U32(), static_cast<uint32_t>(c.height));
        EXPECT_EQ(dump.U32(), c.columns) << c.width << " " << c.start;
        // Three header words, then 12 bytes a cell: 20 columns of 20 rows make 12 + 4800 = 4812
        // bytes, and one such column makes 252.
        EXPECT_EQ(dump.bytes.size(), 12 + c.columns * c.height * 12u) << c.width << " " << c.start;
        if (c.start == 3)
        {
            // Cells go down the column: row 0 still holds 0 and row 1 the 42.
            EXPECT_EQ(dump.Number(), 0);
            EXPECT_EQ(dump.Number(), 42);
        }
        CallDs(Ds("ds_grid_destroy"), {Num(grid)});
    }
}

TEST_F(DebugDataStructures, MissingStructuresAndKindsAreMarked)
{
    for (uint32_t kind : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 99u})
    {
        Dump dump = Write(kind, 12345, 0);
        // The all-ones word stands where the total or the width would be, and nothing follows it.
        EXPECT_EQ(dump.U32(), 0xFFFFFFFFu) << kind;
        EXPECT_TRUE(dump.AtEnd()) << kind;
        Dump negative = Write(kind, -1, 0);
        EXPECT_EQ(negative.U32(), 0xFFFFFFFFu) << kind;
    }
}

TEST_F(DebugDataStructures, SettersReplaceOnlyExistingElements)
{
    const int32_t list = Filled("ds_list_create", "ds_list_add", 3);
    const int32_t stack = Filled("ds_stack_create", "ds_stack_push", 3);
    const int32_t queue = Filled("ds_queue_create", "ds_queue_enqueue", 3);
    const int32_t priority = Filled("ds_priority_create", "ds_priority_add", 3);
    const auto grid = static_cast<int32_t>(CallDsReal(Ds("ds_grid_create"), {Num(2), Num(2)}));
    const auto map = static_cast<int32_t>(CallDsReal(Ds("ds_map_create"), {}));
    CallDs(Ds("ds_map_add"), {Num(map), Num(1), Num(1)});
    const TestValue value = Num(99);
    const struct
    {
        // Positions count as in the dumps, 0 being a stack's top and a queue's head, so position 3
        // of three entries is refused. For a grid, position is the column: (1, 2) falls below a
        // grid two high.
        uint32_t kind;
        int32_t index;
        int32_t position;
        int32_t row;
        bool stored;
    } cases[] = {{kDebugDsList, list, 1, 0, true},      {kDebugDsList, list, 3, 0, false},
                 {kDebugDsList, list, -1, 0, false},    {kDebugDsList, 777, 0, 0, false},
                 {kDebugDsStack, stack, 0, 0, true},    {kDebugDsStack, stack, 3, 0, false},
                 {kDebugDsQueue, queue, 2, 0, true},    {kDebugDsQueue, queue, 3, 0, false},
                 {kDebugDsPriority, priority, 0, 0, true}, {kDebugDsMap, map, 0, 0, true},
                 {kDebugDsMap, map, 1, 0, false},       {kDebugDsGrid, grid, 1, 1, true},
                 {kDebugDsGrid, grid, 1, 2, false},     {kDebugDsGrid, grid, -1, 0, false},
                 {42, list, 0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Debug_SetDataStructureValue(c.kind, c.index, c.position, c.row, value.get()), c.stored)
            << c.kind << " " << c.position << " " << c.row;
    // Where each landed.
    Dump listed = Write(kDebugDsList, list, 1);
    listed.U32();
    listed.U32();
    EXPECT_EQ(listed.Number(), 99);
    Dump top = Write(kDebugDsStack, stack, 0);
    top.U32();
    top.U32();
    EXPECT_EQ(top.Number(), 99); // the top
    // The pushes left 2, 1, 0 from the top; 99 replaced the 2, and the 1 below it is untouched.
    EXPECT_EQ(top.Number(), 1);
    Dump tail = Write(kDebugDsQueue, queue, 2);
    tail.U32();
    tail.U32();
    EXPECT_EQ(tail.Number(), 99); // the third from the head
    Dump cell = Write(kDebugDsGrid, grid, 1);
    cell.U32();
    cell.U32();
    cell.U32();
    // The dump starts with column 1, where row 0 keeps its 0.
    EXPECT_EQ(cell.Number(), 0);
    EXPECT_EQ(cell.Number(), 99);
    Dump entry = Write(kDebugDsMap, map, 0);
    entry.U32();
    entry.U32();
    // Position 0 addresses the whole entry, but the setter replaces its value and leaves the key
    // at 1.
    EXPECT_EQ(entry.Number(), 1);
    EXPECT_EQ(entry.Number(), 99);
}
} // namespace
