/*
 * Exercises the queue, stack and priority containers directly, looking at their internal fields as
 * well as their results. The cases cover growth, compaction, empty containers and the order in
 * which values come out. Copies made with Assign must hold their own strings and references, which
 * is tested by clearing the source.
 */
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsStack.h"
#include "tests/support/DsTestSupport.h"

namespace
{
TEST(DsQueue, CompactsOnceMostOfTheArrayIsSpent)
{
    CDS_Queue queue;
    for (int i = 0; i < 40; ++i)
        queue.Enqueue(Num(i).get());
    for (int i = 0; i < 21; ++i)
    {
        TestValue out;
        ASSERT_TRUE(queue.Dequeue(&out.v));
        EXPECT_EQ(out->real, i);
    }
    // After 21 of 40 values are taken, 19 remain; head 0 with tail 19 shows that they were moved
    // to the front of the array.
    EXPECT_EQ(queue.m_head, 0);
    EXPECT_EQ(queue.m_tail, 19);
    EXPECT_EQ(queue.Head()->real, 21);
    EXPECT_EQ(queue.Tail()->real, 39);
    for (int i = 21; i < 40; ++i)
    {
        TestValue out;
        ASSERT_TRUE(queue.Dequeue(&out.v));
        // The rest must come out in the same order, which proves the move lost and swapped
        // nothing.
        EXPECT_EQ(out->real, i);
    }
    TestValue none;
    EXPECT_FALSE(queue.Dequeue(&none.v));
    EXPECT_EQ(queue.Head(), nullptr);
}

TEST(DsQueue, ClearAndAssignOwnTheirStrings)
{
    CDS_Queue a;
    CDS_Queue b;
    a.Enqueue(Str("one").get());
    a.Enqueue(Str("two").get());
    b.Enqueue(Str("old").get());
    b.Assign(&a);
    a.Clear();
    // Two items, not three: Assign replaces the "old" entry. Its strings must also survive the
    // clearing of the source.
    EXPECT_EQ(b.Size(), 2);
    EXPECT_STREQ(RValue_GetStringText(b.Head()), "one");
    a.Enqueue(Num(5).get());
    EXPECT_EQ(a.Size(), 1);
}

TEST(DsStack, PushPopTopAndAssign)
{
    CDS_Stack stack;
    for (int i = 0; i < 20; ++i)
        stack.Push(Num(i).get());
    // 20 values need more than 16 slots, and the capacity ends at 32.
    EXPECT_EQ(stack.m_capacity, 32);
    EXPECT_EQ(stack.Top()->real, 19);
    CDS_Stack copy;
    copy.Assign(&stack);
    TestValue out;
    ASSERT_TRUE(stack.Pop(&out.v));
    EXPECT_EQ(out->real, 19);
    EXPECT_EQ(stack.Size(), 19);
    EXPECT_EQ(copy.Size(), 20);
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
    EXPECT_FALSE(stack.Pop(&out.v));
    EXPECT_EQ(stack.Top(), nullptr);
}

TEST(DsPriority, EqualPrioritiesFavourTheFirstStoredAndTheLastFillsTheHole)
{
    CDS_Priority queue;
    queue.Add(Str("a").get(), Num(5).get());
    queue.Add(Str("b").get(), Num(5).get());
    queue.Add(Str("c").get(), Num(1).get());
    queue.Add(Str("d").get(), Num(3).get());
    EXPECT_STREQ(RValue_GetStringText(queue.FindMax()), "a");
    EXPECT_STREQ(RValue_GetStringText(queue.FindMin()), "c");
    TestValue out;
    queue.DeleteMax(&out.v);
    EXPECT_STREQ(RValue_GetStringText(out.get()), "a");
    EXPECT_STREQ(RValue_GetStringText(&queue.m_pValues[0]), "d"); // the last took its place
    EXPECT_EQ(queue.Size(), 3);
    // Raising "c" from 1 to 9 makes "d" with 3 the smallest once "b" is deleted, which DeleteMin
    // relies on below.
    queue.ChangePriority(Str("c").get(), Num(9).get());
    EXPECT_EQ(queue.FindPriority(Str("c").get())->real, 9);
    EXPECT_EQ(queue.FindPriority(Str("zz").get()), nullptr);
    queue.DeleteValue(Str("b").get());
    EXPECT_EQ(queue.Size(), 2);
    TestValue min;
    queue.DeleteMin(&min.v);
    EXPECT_STREQ(RValue_GetStringText(min.get()), "d");
    queue.Clear();
    TestValue empty;
    queue.DeleteMax(&empty.v);
    // An empty queue gives the number 0 as the deleted value, whereas FindMax gives null.
    EXPECT_TRUE(SameValue(empty.get(), Num(0).get()));
    EXPECT_EQ(queue.FindMax(), nullptr);
}

TEST(DsPriority, AssignCopiesValuesAndPriorities)
{
    TestObjects objects;
    CDS_Priority a;
    const TestValue array = objects.Array({Num(1)});
    a.Add(array.get(), Num(2).get());
    ASSERT_NE(a.m_pProxy, nullptr);
    CDS_Priority b;
    b.Assign(&a);
    EXPECT_NE(b.m_pProxy, nullptr);
    // One reference is held by the test's own value and one by each of the two queues. Clearing
    // both must bring the count back to 1.
    EXPECT_EQ(array->pArray->m_refCount, 3);
    // The result points into the queue's own storage and is not a copy.
    EXPECT_EQ(b.FindMax(), &b.m_pValues[0]);
    a.Clear();
    b.Clear();
    EXPECT_EQ(array->pArray->m_refCount, 1);
}
} // namespace
