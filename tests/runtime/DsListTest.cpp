/*
 * Checks the list builtins as scripts call them, looking into the CDS_List itself only for its
 * capacity, count and proxy. Lists are named by index, and an element marked as a list or map
 * makes the list the owner of the structure with that index. Much of the file follows from this:
 * clearing or destroying a list has to free what it owns, leave unmarked numbers alone, and cope
 * with chains that lead back to their start. The rest covers positions outside the list, errors
 * for missing lists, sorting, copying, and the proxy that a list holding arrays needs.
 */
#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/datastructures/Support_DsList.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/DsTestSupport.h"

#include <string>

namespace
{
constexpr const char* kMissing = "Data structure with index does not exist.";

// Indices travel as double, since that is the type in which the builtins return and take them.
class DsList : public DsTest
{
protected:
    double NewList() { return CallDsReal(ds_list_create, {}); }
    TestValue At(double list, double pos) { return CallDs(ds_list_find_value, {Num(list), Num(pos)}); }
    double Size(double list) { return CallDsReal(ds_list_size, {Num(list)}); }
};

TEST_F(DsList, IndicesAreReusedPerKindAfterDestroy)
{
    EXPECT_EQ(NewList(), 0);
    EXPECT_EQ(NewList(), 1);
    EXPECT_EQ(NewList(), 2);
    // The freed index 1 is handed out before a new index 3 would be.
    CallDs(ds_list_destroy, {Num(1)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(1), Num(DS_KIND_LIST)}), 0);
    EXPECT_EQ(NewList(), 1);
    // Maps number independently of lists.
    EXPECT_EQ(CallDsReal(ds_map_create, {}), 0);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(0), Num(DS_KIND_LIST)}), 1);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(0), Num(DS_KIND_MAP)}), 1);
    // An unknown kind answers 0 and raises no error.
    EXPECT_EQ(CallDsReal(ds_exists, {Num(0), Num(7)}), 0);
}

TEST_F(DsList, AddInsertReplaceDeleteAndFind)
{
    const double l = NewList();
    // One call appends any number of values, in argument order.
    CallDs(ds_list_add, {Num(l), Num(1), Str("two"), Num(3)});
    EXPECT_EQ(Size(l), 3);
    CallDs(ds_list_insert, {Num(l), Num(0), Str("zero")});
    CallDs(ds_list_insert, {Num(l), Num(9), Num(99)}); // outside 0 .. count: nothing
    CallDs(ds_list_replace, {Num(l), Num(3), Num(30)});
    CallDs(ds_list_replace, {Num(l), Num(4), Num(40)}); // outside: nothing
    EXPECT_EQ(Size(l), 4);
    // After the insert and the replace the list is "zero", 1, "two", 30, so "two" has moved from
    // position 1 to 2.
    EXPECT_TRUE(SameValue(At(l, 0).get(), Str("zero").get()));
    EXPECT_TRUE(SameValue(At(l, 2).get(), Str("two").get()));
    EXPECT_TRUE(SameValue(At(l, 3).get(), Num(30).get()));
    EXPECT_EQ(RValue_GetKind(At(l, 4).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(ds_list_find_index, {Num(l), Str("two")}), 2);
    EXPECT_EQ(CallDsReal(ds_list_find_index, {Num(l), Num(30.000000001)}), 3); // within the ds epsilon
    EXPECT_EQ(CallDsReal(ds_list_find_index, {Num(l), Num(7)}), -1);
    // Deleting moves the later elements down one place, which brings the number 1 to position 0.
    CallDs(ds_list_delete, {Num(l), Num(0)});
    EXPECT_EQ(Size(l), 3);
    EXPECT_TRUE(SameValue(At(l, 0).get(), Num(1).get()));
    EXPECT_EQ(CallDsReal(ds_list_empty, {Num(l)}), 0);
    CallDs(ds_list_clear, {Num(l)});
    EXPECT_EQ(CallDsReal(ds_list_empty, {Num(l)}), 1);
}

TEST_F(DsList, GrowsBySixteenThenByAnEighth)
{
    const double l = NewList();
    CDS_List* list = g_DsLists.Get(0);
    // 129 elements are the fewest that need more than 128 places and so reach the second growth
    // rule.
    for (int i = 0; i < 129; ++i)
        CallDs(ds_list_add, {Num(l), Num(i)});
    // 16 .. 128 in steps of 16, then 128 + 128 / 8.
    EXPECT_EQ(list->m_capacity, 144);
    EXPECT_EQ(list->m_count, 129);
}

TEST_F(DsList, SetBeyondTheEndGrowsWithZeros)
{
    const double l = NewList();
    // Setting position 3 of an empty list makes the count 4 and fills positions 0 to 2 with the
    // number 0.
    CallDs(ds_list_set, {Num(l), Num(3), Str("x")});
    EXPECT_EQ(Size(l), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameValue(At(l, i).get(), Num(0).get())) << i;
    EXPECT_TRUE(SameValue(At(l, 3).get(), Str("x").get()));
}

TEST_F(DsList, SetPostAndPreReturnTheOldAndTheNewValue)
{
    const double l = NewList();
    CallDs(ds_list_add, {Num(l), Str("old")});
    EXPECT_TRUE(SameValue(CallDs(ds_list_set_post, {Num(l), Num(0), Str("new")}).get(), Str("old").get()));
    EXPECT_TRUE(SameValue(CallDs(ds_list_set_pre, {Num(l), Num(0), Str("newer")}).get(), Str("newer").get()));
    EXPECT_TRUE(SameValue(At(l, 0).get(), Str("newer").get()));
}

TEST_F(DsList, NegativeSetPositions)
{
    const double l = NewList();
    {
        ConsoleCapture capture(g_pSecondMainConsole);
        // The plain set prints to the console and goes on, while the post and pre forms below
        // raise an error for the same mistake. None of the three stores anything.
        CallDs(ds_list_set, {Num(l), Num(-2), Num(1)});
        EXPECT_EQ(capture.Text(), "LIST 0 index is negative (-2)\n");
    }
    EXPECT_EQ(ReportedError([&] { CallDs(ds_list_set_post, {Num(l), Num(-1), Num(1)}); }),
              "DS_LIST index is negative (-1)\n");
    EXPECT_EQ(ReportedError([&] { CallDs(ds_list_set_pre, {Num(l), Num(-3), Num(1)}); }),
              "DS_LIST index is negative (-3)\n");
    EXPECT_EQ(Size(l), 0);
}

TEST_F(DsList, EveryBuiltinReportsAMissingList)
{
    NewList();
    CallDs(ds_list_destroy, {Num(0)});
    struct Case
    {
        const char* name;
        TSLBuiltinFunction f;
        // Counts the list index too, so 1 means the index alone.
        int args;
    };
    const Case cases[] = {
        {"clear", ds_list_clear, 1},         {"size", ds_list_size, 1},
        {"empty", ds_list_empty, 1},         {"add", ds_list_add, 2},
        {"insert", ds_list_insert, 3},       {"replace", ds_list_replace, 3},
        {"delete", ds_list_delete, 2},       {"find_index", ds_list_find_index, 2},
        {"find_value", ds_list_find_value, 2}, {"is_map", ds_list_is_map, 2},
        {"is_list", ds_list_is_list, 2},     {"mark_as_list", ds_list_mark_as_list, 2},
        {"mark_as_map", ds_list_mark_as_map, 2}, {"sort", ds_list_sort, 2},
        {"shuffle", ds_list_shuffle, 1},     {"set", ds_list_set, 3},
        {"set_post", ds_list_set_post, 3},   {"set_pre", ds_list_set_pre, 3},
        {"copy", ds_list_copy, 2},
    };
    // Index 0 is a slot emptied above, -1 lies below the table and 100000 beyond its end; the
    // three must give the same error.
    for (double index : {0.0, -1.0, 100000.0})
        for (const Case& c : cases)
        {
            const std::string error = ReportedError([&] {
                if (c.args == 1)
                    CallDs(c.f, {Num(index)});
                else if (c.args == 2)
                    CallDs(c.f, {Num(index), Num(0)});
                else
                    CallDs(c.f, {Num(index), Num(0), Num(0)});
            });
            EXPECT_EQ(error, kMissing) << c.name << " " << index;
        }
    // Destroying an emptied slot inside the table is silent; outside it is not.
    EXPECT_EQ(ReportedError([] { CallDs(ds_list_destroy, {Num(0)}); }), "");
    EXPECT_EQ(ReportedError([] { CallDs(ds_list_destroy, {Num(100000)}); }), kMissing);
    // A copy from a missing source is reported too.
    const double l = NewList();
    EXPECT_EQ(ReportedError([&] { CallDs(ds_list_copy, {Num(l), Num(9)}); }), kMissing);
    // An add without any value gives the same error text, although list l exists.
    EXPECT_EQ(ReportedError([&] { CallDs(ds_list_add, {Num(l)}); }), kMissing);
}

TEST_F(DsList, SortAscendingDescendingAndShuffleKeepsElements)
{
    const double l = NewList();
    CallDs(ds_list_add, {Num(l), Num(3), Num(1), Num(2), Num(5), Num(4)});
    CallDs(ds_list_sort, {Num(l), Num(1)});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(At(l, i)->real, i + 1);
    CallDs(ds_list_sort, {Num(l), Num(0)});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(At(l, i)->real, 5 - i);
    CallDs(ds_list_shuffle, {Num(l)});
    double sum = 0;
    // The order after a shuffle is random, so only the sum, 1 + 2 + 3 + 4 + 5 = 15, and the size
    // can be checked.
    for (int i = 0; i < 5; ++i)
        sum += At(l, i)->real;
    EXPECT_EQ(sum, 15);
    EXPECT_EQ(Size(l), 5);
}

TEST_F(DsList, CopyTakesItsOwnReferences)
{
    const double a = NewList();
    const double b = NewList();
    CallDs(ds_list_add, {Num(a), Str("shared"), Num(2)});
    CallDs(ds_list_add, {Num(b), Str("gone"), Num(1), Num(2), Num(3)});
    // The copy replaces the four elements of b with the two of a. Destroying a before reading b
    // shows that b holds a reference to the text of its own.
    CallDs(ds_list_copy, {Num(b), Num(a)});
    CallDs(ds_list_destroy, {Num(a)});
    EXPECT_EQ(Size(b), 2);
    EXPECT_TRUE(SameValue(At(b, 0).get(), Str("shared").get()));
}

TEST_F(DsList, MarksAreAnsweredAndClearedOnTheWayOut)
{
    const double l = NewList();
    const double m = CallDsReal(ds_map_create, {});
    CallDs(ds_list_add, {Num(l), Num(m)});
    // The question is answered with a bool for a position inside the list and with undefined for
    // one outside.
    EXPECT_EQ(RValue_GetKind(CallDs(ds_list_is_map, {Num(l), Num(0)}).get()), VALUE_BOOL);
    EXPECT_EQ(CallDs(ds_list_is_map, {Num(l), Num(0)})->real, 0);
    const TestValue marked = CallDs(ds_list_mark_as_map, {Num(l), Num(0)});
    EXPECT_EQ(marked->kind, VALUE_REAL);
    EXPECT_EQ(CallDs(ds_list_is_map, {Num(l), Num(0)})->real, 1);
    EXPECT_EQ(CallDs(ds_list_is_list, {Num(l), Num(0)})->real, 0);
    // The stored kind carries the mark as extra bits, so comparing the whole kind with VALUE_REAL
    // shows that the value comes out without its mark.
    EXPECT_EQ(At(l, 0)->kind, VALUE_REAL);
    // Marking a position outside the list returns -1 and raises no error.
    EXPECT_EQ(CallDsReal(ds_list_mark_as_list, {Num(l), Num(4)}), -1);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_list_is_list, {Num(l), Num(4)}).get()), VALUE_UNDEFINED);
    // Destroying the list destroys the map it owns.
    CallDs(ds_list_destroy, {Num(l)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(m), Num(DS_KIND_MAP)}), 0);
}

TEST_F(DsList, NestedListsAndMapsAreFreedWithTheirParent)
{
    const double parent = NewList();
    const double child = NewList();
    const double grandchild = CallDsReal(ds_map_create, {});
    // Stored in parent as a plain number without a mark, so parent doesn't own this list and it
    // must outlive the clear.
    const double kept = NewList();
    CallDs(ds_map_add, {Num(grandchild), Str("s"), Str("text")});
    CallDs(ds_list_add, {Num(child), Num(grandchild)});
    CallDs(ds_list_mark_as_map, {Num(child), Num(0)});
    CallDs(ds_list_add, {Num(parent), Num(child), Num(kept)});
    CallDs(ds_list_mark_as_list, {Num(parent), Num(0)});
    // The clear frees child through its mark, and freeing child frees grandchild in turn; parent
    // itself stays usable.
    CallDs(ds_list_clear, {Num(parent)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(child), Num(DS_KIND_LIST)}), 0);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(grandchild), Num(DS_KIND_MAP)}), 0);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(kept), Num(DS_KIND_LIST)}), 1); // not marked
    EXPECT_EQ(CallDsReal(ds_exists, {Num(parent), Num(DS_KIND_LIST)}), 1);
    // Cleared elements past the count read as undefined after a set beyond the end.
    CallDs(ds_list_set, {Num(parent), Num(2), Num(1)});
    EXPECT_EQ(RValue_GetKind(At(parent, 0).get()), VALUE_UNDEFINED);
}

// A list that owns itself, directly or through a chain, is cleared and
// destroyed once, without reaching freed memory.
TEST_F(DsList, SelfOwnershipIsHandled)
{
    const double self = NewList();
    CallDs(ds_list_add, {Num(self), Num(self)});
    CallDs(ds_list_mark_as_list, {Num(self), Num(0)});
    // The list meets its own index among the elements it is freeing. A clear must leave it alive,
    // so that it can be filled and marked again for the destroy below.
    CallDs(ds_list_clear, {Num(self)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(self), Num(DS_KIND_LIST)}), 1);
    CallDs(ds_list_add, {Num(self), Num(self)});
    CallDs(ds_list_mark_as_list, {Num(self), Num(0)});
    CallDs(ds_list_destroy, {Num(self)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(self), Num(DS_KIND_LIST)}), 0);

    const double a = NewList();
    const double b = NewList();
    const double m = CallDsReal(ds_map_create, {});
    // Builds the ring a -> b -> m -> a with marks on both list elements and a nested list in the
    // map. Clearing a must free b and m, but stop when m leads back to a.
    CallDs(ds_list_add, {Num(a), Num(b)});
    CallDs(ds_list_mark_as_list, {Num(a), Num(0)});
    CallDs(ds_map_add_list, {Num(m), Str("back"), Num(a)});
    CallDs(ds_list_add, {Num(b), Num(m)});
    CallDs(ds_list_mark_as_map, {Num(b), Num(0)});
    CallDs(ds_list_clear, {Num(a)}); // a -> b -> m -> a
    EXPECT_EQ(CallDsReal(ds_exists, {Num(a), Num(DS_KIND_LIST)}), 1);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(b), Num(DS_KIND_LIST)}), 0);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(m), Num(DS_KIND_MAP)}), 0);
}

TEST_F(DsList, MarksOnTextElementsNameNothing)
{
    const double l = NewList();
    const double other = NewList();
    // A mark counts only on a number. The texts "0" and "x" name no structure, so destroying l
    // frees nothing besides itself.
    CallDs(ds_list_add, {Num(l), Str("0"), Str("x")});
    CallDs(ds_list_mark_as_list, {Num(l), Num(0)});
    CallDs(ds_list_mark_as_map, {Num(l), Num(1)});
    CallDs(ds_list_destroy, {Num(l)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(other), Num(DS_KIND_LIST)}), 1);
}

TEST_F(DsList, PrecisionIsTheAbsoluteValue)
{
    const double l = NewList();
    CallDs(ds_list_add, {Num(l), Num(1)});
    EXPECT_EQ(CallDsReal(ds_list_find_index, {Num(l), Num(1.4)}), -1);
    // The sign is dropped, giving an epsilon of 0.5. The distance between 1 and 1.4 is 0.4, so the
    // search that failed before now finds position 0.
    CallDs(ds_set_precision, {Num(-0.5)});
    EXPECT_EQ(g_DsEpsilon, 0.5);
    EXPECT_EQ(CallDsReal(ds_list_find_index, {Num(l), Num(1.4)}), 0);
}

TEST_F(DsList, ArraysGetAProxyThatAClearReleases)
{
    TestObjects objects;
    GCObjectContainer root;
    // Puts the old root container back however the test ends, also when an ASSERT returns early.
    // Being declared after root, it is destroyed first, so the global never points at a dead
    // container.
    struct RootInPlace
    {
        GCObjectContainer* previous;
        ~RootInPlace() { g_pGCRootContainer = previous; }
    } restore{g_pGCRootContainer};
    g_pGCRootContainer = &root;
    const double l = NewList();
    CDS_List* list = g_DsLists.Get(static_cast<int32_t>(l));
    CallDs(ds_list_add, {Num(l), Num(1), Str("s")});
    // Numbers and texts need no proxy; the first array added makes one.
    EXPECT_EQ(list->m_pProxy, nullptr);
    const TestValue array = objects.Array({Num(1), Num(2)});
    CallDs(ds_list_add, {Num(l), array});
    ASSERT_NE(list->m_pProxy, nullptr);
    EXPECT_EQ(root.m_pObjects->Count(), 1); // the root container keeps the proxy alive
    // One reference belongs to the test's own value and one to the list. The clear has to give up
    // the list's reference together with the proxy.
    EXPECT_EQ(array->pArray->m_refCount, 2);
    CallDs(ds_list_clear, {Num(l)});
    EXPECT_EQ(list->m_pProxy, nullptr);
    EXPECT_EQ(root.m_pObjects->Count(), 0);
    EXPECT_EQ(array->pArray->m_refCount, 1);
}
} // namespace
