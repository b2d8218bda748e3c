/*
 * Runs the stack, queue and priority builtins through their registration tables, looked up by
 * name. Each test gets a structure's index from a create call, passes it first to every later
 * call, and compares returned values, reported errors or the written hexadecimal text. The queue
 * test also reads head and tail from the shared queue table, since no builtin called here shows
 * where the values are stored.
 */
#include "runtime/datastructures/Builtins_DsPriority.h"
#include "runtime/datastructures/Builtins_DsQueue.h"
#include "runtime/datastructures/Builtins_DsStack.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "tests/support/DsTestSupport.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char* kMissing = "Data structure with index does not exist.";

// Takes the name without its prefix, so Stack("pop") asks for the row "ds_stack_pop".
TSLBuiltinFunction Stack(const char* n) { return DsRow(g_DsStackBuiltins, g_DsStackBuiltinCount, std::string("ds_stack_") + n); }
TSLBuiltinFunction Queue(const char* n) { return DsRow(g_DsQueueBuiltins, g_DsQueueBuiltinCount, std::string("ds_queue_") + n); }
TSLBuiltinFunction Priority(const char* n)
{
    return DsRow(g_DsPriorityBuiltins, g_DsPriorityBuiltinCount, std::string("ds_priority_") + n);
}

std::string Text(const TestValue& v) { return RValue_GetStringText(v.get()); }

using DsSequences = DsTest;

TEST_F(DsSequences, RowsFollowTheRegistrationOrder)
{
    EXPECT_EQ(g_DsStackBuiltinCount, 11);
    EXPECT_EQ(g_DsQueueBuiltinCount, 12);
    EXPECT_EQ(g_DsPriorityBuiltinCount, 16);
    EXPECT_STREQ(g_DsStackBuiltins[6].name, "ds_stack_push");
    EXPECT_EQ(g_DsStackBuiltins[6].argumentCount, -1);
    EXPECT_STREQ(g_DsQueueBuiltins[11].name, "ds_queue_read");
    EXPECT_STREQ(g_DsPriorityBuiltins[9].name, "ds_priority_delete_value");
}

TEST_F(DsSequences, StacksPopInReverseOrder)
{
    const double s = CallDsReal(Stack("create"), {});
    CallDs(Stack("push"), {Num(s), Num(1), Num(2), Num(3)});
    EXPECT_EQ(CallDsReal(Stack("top"), {Num(s)}), 3);
    for (double expected : {3, 2, 1})
        EXPECT_EQ(CallDsReal(Stack("pop"), {Num(s)}), expected);
    // Popping an empty stack gives undefined and is not an error.
    EXPECT_EQ(CallDs(Stack("pop"), {Num(s)})->kind, VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(Stack("empty"), {Num(s)}), 1);
    // The stack still exists here: a push with an index but no values reports the same text as a
    // missing structure, while enqueue in the next test reports nothing.
    EXPECT_EQ(ReportedError([&] { CallDs(Stack("push"), {Num(s)}); }), kMissing);
    CallDs(Stack("destroy"), {Num(s)});
    EXPECT_EQ(ReportedError([&] { CallDs(Stack("destroy"), {Num(s)}); }), kMissing);
    // The index freed by destroy is handed out again by the next create.
    EXPECT_EQ(CallDsReal(Stack("create"), {}), s);
}

TEST_F(DsSequences, QueuesKeepTheirOrderAndCompact)
{
    const double q = CallDsReal(Queue("create"), {});
    CallDs(Queue("enqueue"), {Num(q), Num(1), Num(2), Num(3)});
    EXPECT_EQ(CallDsReal(Queue("head"), {Num(q)}), 1);
    EXPECT_EQ(CallDsReal(Queue("tail"), {Num(q)}), 3);
    EXPECT_EQ(CallDsReal(Queue("size"), {Num(q)}), 3);
    EXPECT_EQ(ReportedError([&] { CallDs(Queue("enqueue"), {Num(q)}); }), "");
    CallDs(Queue("clear"), {Num(q)});

    for (int i = 0; i < 20; ++i)
        CallDs(Queue("enqueue"), {Num(q), Num(i)});
    const CDS_Queue* queue = g_DsQueues.Get(static_cast<int32_t>(q));
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(CallDsReal(Queue("dequeue"), {Num(q)}), i);
        // The 17th dequeue has just run, so 20 - 17 = 3 values remain. Head 0 and tail 3 show that
        // they have been moved to the front of the storage.
        if (i == 16)
        {
            EXPECT_EQ(queue->m_head, 0);
            EXPECT_EQ(queue->m_tail, 3);
        }
    }
    EXPECT_EQ(CallDs(Queue("dequeue"), {Num(q)})->kind, VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(Queue("empty"), {Num(q)}), 1);
}

TEST_F(DsSequences, PrioritiesChooseTheFirstStoredOfEqualOnes)
{
    const double p = CallDsReal(Priority("create"), {});
    CallDs(Priority("add"), {Num(p), Str("a"), Num(1)});
    CallDs(Priority("add"), {Num(p), Str("b"), Num(5)});
    CallDs(Priority("add"), {Num(p), Str("c"), Num(5)});
    EXPECT_EQ(Text(CallDs(Priority("find_max"), {Num(p)})), "b");
    EXPECT_EQ(Text(CallDs(Priority("delete_min"), {Num(p)})), "a");
    // b and c still tie at 5, yet the answer changes from b to c. That fits the last entry filling
    // the slot of the deleted one: [a, b, c] becomes [c, b], and the first stored wins.
    EXPECT_EQ(Text(CallDs(Priority("find_max"), {Num(p)})), "c");
    EXPECT_EQ(CallDsReal(Priority("find_priority"), {Num(p), Str("b")}), 5);
    CallDs(Priority("change_priority"), {Num(p), Str("b"), Num(9)});
    EXPECT_EQ(Text(CallDs(Priority("delete_max"), {Num(p)})), "b");
    CallDs(Priority("delete_value"), {Num(p), Str("c")});
    // On an empty queue delete_max reads as 0, whereas find_max gives undefined.
    EXPECT_EQ(CallDsReal(Priority("delete_max"), {Num(p)}), 0);
    EXPECT_EQ(CallDs(Priority("find_max"), {Num(p)})->kind, VALUE_UNDEFINED);
    EXPECT_EQ(CallDs(Priority("find_priority"), {Num(p), Str("b")})->kind, VALUE_UNDEFINED);
}

TEST_F(DsSequences, TextFormsMatchTheirLayoutsAndReadBack)
{
    const std::string one = "00000000000000000000F03F"; // kind 0, 1.0
    const std::string a = "010000000100000061";         // kind 1, "a"

    const double s = CallDsReal(Stack("create"), {});
    CallDs(Stack("push"), {Num(s), Num(1), Str("a")});
    const TestValue stackText = CallDs(Stack("write"), {Num(s)});
    // After the header and the count of 2 the values follow in push order, so the top of the stack
    // comes last.
    EXPECT_EQ(Text(stackText), "67000000" "02000000" + one + a);

    const double q = CallDsReal(Queue("create"), {});
    CallDs(Queue("enqueue"), {Num(q), Num(1)});
    const TestValue queueText = CallDs(Queue("write"), {Num(q)});
    // The fields after the header are tail 1, head 0 and 16 slots. Every slot is written, so the
    // 15 unused ones add 12 zero bytes each.
    std::string queueExpected = "CB000000" "01000000" "00000000" "10000000" + one;
    for (int i = 1; i < 16; ++i)
        queueExpected += "000000000000000000000000";
    EXPECT_EQ(Text(queueText), queueExpected);

    const double p = CallDsReal(Priority("create"), {});
    CallDs(Priority("add"), {Num(p), Str("a"), Num(1)});
    const TestValue priorityText = CallDs(Priority("write"), {Num(p)});
    // The priority is written before its value, although add takes the value first.
    EXPECT_EQ(Text(priorityText), "F7010000" "01000000" + one + a);

    // Each reads back into a fresh structure, in lower case too.
    std::string lower = Text(stackText);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const double s2 = CallDsReal(Stack("create"), {});
    CallDs(Stack("read"), {Num(s2), Str(lower.c_str())});
    EXPECT_EQ(Text(CallDs(Stack("pop"), {Num(s2)})), "a");
    EXPECT_EQ(CallDsReal(Stack("pop"), {Num(s2)}), 1);

    const double q2 = CallDsReal(Queue("create"), {});
    CallDs(Queue("read"), {Num(q2), queueText});
    EXPECT_EQ(CallDsReal(Queue("size"), {Num(q2)}), 1);
    EXPECT_EQ(CallDsReal(Queue("dequeue"), {Num(q2)}), 1);

    const double p2 = CallDsReal(Priority("create"), {});
    CallDs(Priority("read"), {Num(p2), priorityText});
    EXPECT_EQ(CallDsReal(Priority("find_priority"), {Num(p2), Str("a")}), 1);

    // A text of another kind changes nothing; a damaged queue header stays
    // inside the slots the text holds.
    CallDs(Stack("read"), {Num(s), queueText});
    EXPECT_EQ(CallDsReal(Stack("size"), {Num(s)}), 2);
    // Tail 2^31-1 and head 5 over a single slot: no value lies between them once both are held to
    // that slot, so the queue reads as empty.
    CallDs(Queue("read"), {Num(q2), Str(("CB000000" "FFFFFF7F" "05000000" "01000000" + one).c_str())});
    EXPECT_EQ(CallDsReal(Queue("size"), {Num(q2)}), 0);
    // Here the slot count claims 2^31-1, but the text holds one slot, and that one value is still
    // read.
    CallDs(Queue("read"), {Num(q2), Str(("CB000000" "01000000" "00000000" "FFFFFF7F" + one).c_str())});
    EXPECT_EQ(CallDsReal(Queue("size"), {Num(q2)}), 1);
    EXPECT_EQ(CallDsReal(Queue("dequeue"), {Num(q2)}), 1);
}
} // namespace
