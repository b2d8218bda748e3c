#include "runtime/Code/RefDynamicArrayOfRValue.h"
#include "runtime/Function/Function_DsGeneral.h"
#include "runtime/Function/Function_DsList.h"
#include "runtime/Function/Function_DsMap.h"
#include "runtime/Support/Support_DsGCProxy.h"
#include "runtime/Support/Support_DsMap.h"
#include "tests/support/DsTestSupport.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* kMissing = "Data structure with index does not exist.";

class DsMap : public DsTest
{
protected:
    double NewMap() { return CallDsReal(ds_map_create, {}); }
    TestValue Find(double map, const TestValue& key) { return CallDs(ds_map_find_value, {Num(map), key}); }
    double Size(double map) { return CallDsReal(ds_map_size, {Num(map)}); }
    bool Live(double index, int kind) { return CallDsReal(ds_exists, {Num(index), Num(kind)}) == 1; }
};

TEST_F(DsMap, AddFindReplaceDelete)
{
    const double m = NewMap();
    EXPECT_EQ(CallDsReal(ds_map_empty, {Num(m)}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Str("a"), Num(1)}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Str("a"), Num(2)}), 0);
    EXPECT_TRUE(SameValue(Find(m, Str("a")).get(), Num(1).get()));
    EXPECT_EQ(CallDsReal(ds_map_replace, {Num(m), Str("b"), Str("new")}), 0);
    EXPECT_EQ(CallDsReal(ds_map_replace, {Num(m), Str("a"), Str("one")}), 1);
    EXPECT_TRUE(SameValue(Find(m, Str("a")).get(), Str("one").get()));
    EXPECT_TRUE(SameValue(Find(m, Str("b")).get(), Str("new").get()));
    EXPECT_EQ(RValue_GetKind(Find(m, Str("c")).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(m), Str("b")}), 1);
    CallDs(ds_map_delete, {Num(m), Str("b")});
    CallDs(ds_map_delete, {Num(m), Str("missing")});
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(m), Str("b")}), 0);
    EXPECT_EQ(Size(m), 1);
    CallDs(ds_map_clear, {Num(m)});
    EXPECT_EQ(Size(m), 0);
}

TEST_F(DsMap, SetAndItsPreAndPostForms)
{
    const double m = NewMap();
    CallDs(ds_map_set, {Num(m), Str("k"), Num(1)});
    EXPECT_TRUE(SameValue(CallDs(ds_map_set_post, {Num(m), Str("k"), Num(2)}).get(), Num(1).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_set_post, {Num(m), Str("n"), Num(5)}).get(), Num(5).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_set_pre, {Num(m), Str("k"), Num(3)}).get(), Num(3).get()));
    EXPECT_TRUE(SameValue(Find(m, Str("k")).get(), Num(3).get()));
    EXPECT_EQ(Size(m), 2);
}

TEST_F(DsMap, IllegalKeysAreReportedAndStillStoredWhenSilenced)
{
    const double m = NewMap();
    for (uint32_t kind : {0u + VALUE_VEC3, 0u + VALUE_VEC4, 0u + VALUE_VEC44, 0u + VALUE_ACCESSOR, 0u + VALUE_NULL, 0u + VALUE_ITERATOR, 16u})
        EXPECT_EQ(ReportedError([&] { CallDs(ds_map_set, {Num(m), Raw(kind, 0), Num(1)}); }),
                  "Illegal key type for ds_map")
            << kind;
    EXPECT_EQ(Size(m), 0);
    EXPECT_TRUE(RaisedWhileSilenced([&] { CallDs(ds_map_set, {Num(m), Raw(VALUE_NULL, 0), Num(1)}); }));
    EXPECT_EQ(Size(m), 1);
}

TEST_F(DsMap, NumericKeysOfEveryKindAreOneKey)
{
    const double m = NewMap();
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Num(1), Str("number")}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Int32(1), Str("int32")}), 0);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Int64(1), Str("int64")}), 0);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Bool(true), Str("bool")}), 0);
    EXPECT_EQ(DS_HashValue(Num(3).get()), DS_HashValue(Int32(3).get()));
    EXPECT_EQ(DS_HashValue(Num(3).get()), DS_HashValue(Int64(3).get()));
    // Equal under the epsilon but with other bits: hashed apart, two entries.
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Num(0.0), Num(1)}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Num(-0.0), Num(2)}), 1);
    EXPECT_EQ(Size(m), 3);
    EXPECT_EQ(DS_HashValue(Undefined().get()), 0u);
    EXPECT_EQ(DS_HashValue(NullRecordString().get()), 0xFFFFFFFFu);
}

TEST_F(DsMap, IterationIsBucketOrderThenInsertionOrder)
{
    TestObjects objects;
    const double m = NewMap();
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i)
    {
        keys.push_back("key" + std::to_string(i));
        CallDs(ds_map_add, {Num(m), Str(keys.back().c_str()), Num(i)});
    }
    // The expected order, from the hashes.
    std::vector<std::string> expected;
    for (uint32_t bucket = 0; bucket < 256; ++bucket)
        for (const std::string& k : keys)
            if ((DS_HashValue(Str(k.c_str()).get()) & 255u) == bucket)
                expected.push_back(k);
    std::vector<std::string> walked;
    for (TestValue k = CallDs(ds_map_find_first, {Num(m)}); RValue_GetKind(k.get()) == VALUE_STRING;
         k = CallDs(ds_map_find_next, {Num(m), k}))
        walked.push_back(RValue_GetStringText(k.get()));
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_last, {Num(m)}).get()), expected.back());
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_previous, {Num(m), Str(expected[1].c_str())}).get()),
              expected[0]);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_find_previous, {Num(m), Str(expected[0].c_str())}).get()),
              VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_find_next, {Num(m), Str("absent")}).get()), VALUE_UNDEFINED);

    // The array conversions follow the same order.
    const TestValue array = CallDs(ds_map_keys_to_array, {Num(m)});
    ASSERT_EQ(RValue_GetKind(array.get()), VALUE_ARRAY);
    objects.Track(array->pArray);
    ASSERT_EQ(array->pArray->Length(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(RValue_GetStringText(array->pArray->ElementAt(i)), expected[i]);
}

TEST_F(DsMap, KeysAppendToAGivenArray)
{
    TestObjects objects;
    const double m = NewMap();
    CallDs(ds_map_add, {Num(m), Str("k"), Num(7)});
    CallDs(ds_map_add_map, {Num(m), Str("nested"), Num(NewMap())});
    const TestValue given = objects.Array({Num(10), Num(11)});
    const TestValue keys = CallDs(ds_map_keys_to_array, {Num(m), given});
    ASSERT_EQ(RValue_GetKind(keys.get()), VALUE_ARRAY);
    ASSERT_EQ(keys->pArray->Length(), 4);
    EXPECT_EQ(keys->pArray->ElementAt(0)->real, 10);
    EXPECT_EQ(RValue_GetKind(keys->pArray->ElementAt(2)), VALUE_STRING);
    // Values keep their nesting marks.
    const TestValue values = CallDs(ds_map_values_to_array, {Num(m)});
    ASSERT_EQ(RValue_GetKind(values.get()), VALUE_ARRAY);
    objects.Track(values->pArray);
    ASSERT_EQ(values->pArray->Length(), 2);
    bool sawMark = false;
    for (int i = 0; i < 2; ++i)
        sawMark = sawMark || (values->pArray->ElementAt(i)->kind & DS_MARK_MAP) != 0;
    EXPECT_TRUE(sawMark);
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_keys_to_array, {Num(m), Num(3)}); }), "expected array got number\n");
}

TEST_F(DsMap, BucketCountsAreRoundedUpToAPowerOfTwo)
{
    struct Case
    {
        int32_t requested;
        int32_t buckets;
    };
    const Case cases[] = {{256, 256}, {1, 1}, {3, 4}, {100, 128}, {0, 1}, {-5, 1}, {1 << 30, DS_MAP_MAX_BUCKETS}};
    for (const Case& c : cases)
    {
        const double m = CallDsReal(ds_map_create, {Num(c.requested)});
        EXPECT_EQ(g_DsMaps.Get(static_cast<int32_t>(m))->m_table.Mask(), c.buckets - 1) << c.requested;
        // Every hash lands inside the table.
        for (int i = 0; i < 50; ++i)
            CallDs(ds_map_add, {Num(m), Num(i * 7919.5), Num(i)});
        EXPECT_EQ(Size(m), 50);
        EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(m), Num(49 * 7919.5)}), 49);
        CallDs(ds_map_destroy, {Num(m)});
    }
    EXPECT_EQ(CallDsReal(ds_map_create, {}), 0);
    EXPECT_EQ(g_DsMaps.Get(0)->m_table.Mask(), 255);
}

TEST_F(DsMap, NestingArgumentsAreChecked)
{
    const double m = NewMap();
    const double l = CallDsReal(ds_list_create, {});
    const double other = NewMap();
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_add_list, {Num(m), Str("k"), Num(9)}); }),
              "Invalid list index for value");
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_add_list, {Num(m), Str("k"), Int32(0)}); }),
              "Invalid list index for value"); // not a plain number
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_add_map, {Num(m), Str("k"), Num(9)}); }),
              "Invalid map index for value");
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_replace_list, {Num(m), Str("k"), Num(9)}); }),
              "Invalid list index for value");
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_replace_map, {Num(m), Str("k"), Num(m)}); }),
              "Unable to use same map for replace");
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_replace_map, {Num(m), Str("k"), Num(9)}); }),
              "Invalid map index for value");
    EXPECT_EQ(Size(m), 0);

    EXPECT_EQ(CallDsReal(ds_map_add_list, {Num(m), Str("list"), Num(l)}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add_list, {Num(m), Str("list"), Num(l)}), 0);
    EXPECT_EQ(CallDsReal(ds_map_replace_map, {Num(m), Str("map"), Num(other)}), 0);
    EXPECT_EQ(CallDs(ds_map_is_list, {Num(m), Str("list")})->real, 1);
    EXPECT_EQ(CallDs(ds_map_is_map, {Num(m), Str("map")})->real, 1);
    EXPECT_EQ(CallDs(ds_map_is_map, {Num(m), Str("list")})->real, 0);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_is_map, {Num(m), Str("none")}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(Find(m, Str("map"))->kind, VALUE_REAL);
    EXPECT_EQ(Find(m, Str("map"))->real, other);
}

TEST_F(DsMap, NestedStructuresAreDestroyedWithTheirParent)
{
    const double parent = NewMap();
    const double child = NewMap();
    const double list = CallDsReal(ds_list_create, {});
    const double inner = NewMap();
    CallDs(ds_list_add, {Num(list), Num(inner)});
    CallDs(ds_list_mark_as_map, {Num(list), Num(0)});
    CallDs(ds_map_add_map, {Num(parent), Str("child"), Num(child)});
    CallDs(ds_map_add_list, {Num(child), Str("list"), Num(list)});
    CallDs(ds_map_destroy, {Num(parent)});
    for (double map : {parent, child, inner})
        EXPECT_FALSE(Live(map, DS_KIND_MAP)) << map;
    EXPECT_FALSE(Live(list, DS_KIND_LIST));
    // The freed indices are handed out again.
    EXPECT_EQ(NewMap(), 0);
}

// A map added to itself is accepted and destroyed once; so is a chain
// through a list that leads back to it.
TEST_F(DsMap, SelfOwnershipIsHandled)
{
    const double m = NewMap();
    EXPECT_EQ(CallDsReal(ds_map_add_map, {Num(m), Str("me"), Num(m)}), 1);
    CallDs(ds_map_clear, {Num(m)});
    EXPECT_TRUE(Live(m, DS_KIND_MAP));
    CallDs(ds_map_add_map, {Num(m), Str("me"), Num(m)});
    CallDs(ds_map_destroy, {Num(m)});
    EXPECT_FALSE(Live(m, DS_KIND_MAP));

    const double a = NewMap();
    const double b = NewMap();
    const double l = CallDsReal(ds_list_create, {});
    CallDs(ds_map_add_map, {Num(a), Str("b"), Num(b)});
    CallDs(ds_map_add_list, {Num(b), Str("l"), Num(l)});
    CallDs(ds_list_add, {Num(l), Num(a)});
    CallDs(ds_list_mark_as_map, {Num(l), Num(0)});
    CallDs(ds_map_destroy, {Num(a)});
    EXPECT_FALSE(Live(a, DS_KIND_MAP));
    EXPECT_FALSE(Live(b, DS_KIND_MAP));
    EXPECT_FALSE(Live(l, DS_KIND_LIST));
}

TEST_F(DsMap, CopyIsIndependentOfItsSource)
{
    const double a = NewMap();
    const double b = NewMap();
    CallDs(ds_map_add, {Num(a), Str("x"), Str("text")});
    CallDs(ds_map_add, {Num(b), Str("old"), Num(1)});
    CallDs(ds_map_copy, {Num(b), Num(a)});
    CallDs(ds_map_destroy, {Num(a)});
    EXPECT_EQ(Size(b), 1);
    EXPECT_TRUE(SameValue(Find(b, Str("x")).get(), Str("text").get()));
}

TEST_F(DsMap, EveryBuiltinReportsAMissingMap)
{
    const TSLBuiltinFunction oneArg[] = {ds_map_clear, ds_map_size, ds_map_empty, ds_map_find_first,
                                         ds_map_find_last, ds_map_keys_to_array, ds_map_values_to_array};
    const TSLBuiltinFunction keyArg[] = {ds_map_delete, ds_map_exists, ds_map_find_value, ds_map_is_map,
                                         ds_map_is_list, ds_map_find_previous, ds_map_find_next};
    const TSLBuiltinFunction keyValueArg[] = {ds_map_add,      ds_map_set,          ds_map_set_pre,
                                              ds_map_set_post, ds_map_replace,      ds_map_add_list,
                                              ds_map_add_map,  ds_map_replace_list, ds_map_replace_map};
    for (double index : {-1.0, 0.0, 100000.0})
    {
        for (TSLBuiltinFunction f : oneArg)
            EXPECT_EQ(ReportedError([&] { CallDs(f, {Num(index)}); }), kMissing) << index;
        for (TSLBuiltinFunction f : keyArg)
            EXPECT_EQ(ReportedError([&] { CallDs(f, {Num(index), Str("k")}); }), kMissing) << index;
        for (TSLBuiltinFunction f : keyValueArg)
            EXPECT_EQ(ReportedError([&] { CallDs(f, {Num(index), Str("k"), Num(0)}); }), kMissing) << index;
        EXPECT_EQ(ReportedError([&] { CallDs(ds_map_copy, {Num(index), Num(0)}); }), kMissing) << index;
    }
    EXPECT_EQ(ReportedError([] { CallDs(ds_map_destroy, {Num(100000)}); }), kMissing);
    const double m = NewMap();
    CallDs(ds_map_destroy, {Num(m)});
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_destroy, {Num(m)}); }), "");
}

TEST_F(DsMap, StructValuesGetAProxy)
{
    TestObjects objects;
    const double m = NewMap();
    CDS_Map* map = g_DsMaps.Get(static_cast<int32_t>(m));
    CallDs(ds_map_add, {Num(m), Str("n"), Num(1)});
    EXPECT_EQ(map->m_pProxy, nullptr);
    CallDs(ds_map_add, {Num(m), Str("a"), objects.Array({Num(1)})});
    ASSERT_NE(map->m_pProxy, nullptr);
    EXPECT_EQ(map->m_pProxy->m_objectKind, OBJECT_KIND_CONTAINER);
    CallDs(ds_map_clear, {Num(m)});
    EXPECT_EQ(map->m_pProxy, nullptr);
}
} // namespace
