/*
 * Checks the map builtins, from adding and finding keys to nesting, walking and writing out. A map
 * spreads its entries over chains chosen by the key's hash, and scripts can see the resulting
 * order when they walk a map with find_first and find_next, convert it to an array or write it as
 * text. Several tests therefore pin that order, some against an order worked out from the hashes
 * and some against stored fingerprints. Others cover equality across number kinds, marked values
 * that make a map own other structures, key records shared between maps, and errors for missing
 * maps.
 */
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Builtins_DsText.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "tests/support/DsTestSupport.h"

#include <algorithm>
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
    // An index alone isn't enough, since lists and maps number separately and the same index can
    // be live as one kind and free as the other.
    bool Live(double index, int kind) { return CallDsReal(ds_exists, {Num(index), Num(kind)}) == 1; }
};

TEST_F(DsMap, AddFindReplaceDelete)
{
    const double m = NewMap();
    EXPECT_EQ(CallDsReal(ds_map_empty, {Num(m)}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Str("a"), Num(1)}), 1);
    // Add answers 1 for a new key. For a known key it answers 0 and leaves the old value, as the
    // lookup on the next line shows.
    EXPECT_EQ(CallDsReal(ds_map_add, {Num(m), Str("a"), Num(2)}), 0);
    EXPECT_TRUE(SameValue(Find(m, Str("a")).get(), Num(1).get()));
    // Replace answers the other way round: 0 when the key was missing and has now been added, 1
    // when an old value was replaced.
    EXPECT_EQ(CallDsReal(ds_map_replace, {Num(m), Str("b"), Str("new")}), 0);
    EXPECT_EQ(CallDsReal(ds_map_replace, {Num(m), Str("a"), Str("one")}), 1);
    EXPECT_TRUE(SameValue(Find(m, Str("a")).get(), Str("one").get()));
    EXPECT_TRUE(SameValue(Find(m, Str("b")).get(), Str("new").get()));
    EXPECT_EQ(RValue_GetKind(Find(m, Str("c")).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(m), Str("b")}), 1);
    CallDs(ds_map_delete, {Num(m), Str("b")});
    // Deleting a missing key does nothing and raises no error.
    CallDs(ds_map_delete, {Num(m), Str("missing")});
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(m), Str("b")}), 0);
    EXPECT_EQ(Size(m), 1);
    CallDs(ds_map_clear, {Num(m)});
    EXPECT_EQ(Size(m), 0);
}

// A text key's record remembers the entry it was last made the key of: one
// record keys two maps, is deleted from one, and its old entry's memory is
// taken by other keys.
TEST_F(DsMap, AKeyRecordFindsItsEntryInEachMapAndNoneOnceDeleted)
{
    const TestValue key = Str("k");
    const double a = NewMap();
    const double b = NewMap();
    // Both adds use the same key record, so after the second one the record remembers the entry in
    // b. The lookup in a must notice this and still find its own entry.
    CallDs(ds_map_add, {Num(a), key, Num(1)});
    CallDs(ds_map_add, {Num(b), key, Num(2)});
    EXPECT_EQ(Find(a, key)->real, 1) << "the record's last entry is the other map's";
    EXPECT_EQ(Find(b, key)->real, 2);
    // The remembered entry goes.
    CallDs(ds_map_delete, {Num(b), key});
    EXPECT_EQ(RValue_GetKind(Find(b, key).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(a), key}), 1);
    // These adds are likely to reuse the memory of the entry just deleted. If the record still
    // trusted its old pointer, the lookup below would take one of them for "k".
    for (int i = 0; i < 64; ++i)
        CallDs(ds_map_add, {Num(b), Str(("other" + std::to_string(i)).c_str()), Num(i)});
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(b), key}), 0) << "a freed entry was taken for the key's";
    // A set with another record of the same text makes that one the key.
    CallDs(ds_map_set, {Num(a), Str("k"), Num(4)});
    EXPECT_EQ(Find(a, key)->real, 4);
    EXPECT_EQ(Find(a, Str("k"))->real, 4);
    CallDs(ds_map_destroy, {Num(a)});
    // With a destroyed, the entry this record may have remembered is gone too, and asking b must
    // still answer no.
    EXPECT_EQ(CallDsReal(ds_map_exists, {Num(b), key}), 0);
}

TEST_F(DsMap, SetAndItsPreAndPostForms)
{
    const double m = NewMap();
    CallDs(ds_map_set, {Num(m), Str("k"), Num(1)});
    EXPECT_TRUE(SameValue(CallDs(ds_map_set_post, {Num(m), Str("k"), Num(2)}).get(), Num(1).get()));
    // A key that wasn't there has no old value to return, so the post form returns the new one, 5.
    EXPECT_TRUE(SameValue(CallDs(ds_map_set_post, {Num(m), Str("n"), Num(5)}).get(), Num(5).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_set_pre, {Num(m), Str("k"), Num(3)}).get(), Num(3).get()));
    EXPECT_TRUE(SameValue(Find(m, Str("k")).get(), Num(3).get()));
    EXPECT_EQ(Size(m), 2);
}

TEST_F(DsMap, IllegalKeysAreReportedAndStillStoredWhenSilenced)
{
    const double m = NewMap();
    // Adding 0u turns the enumerators into unsigned integers, so the list has a single element
    // type together with the bare 16u.
    for (uint32_t kind : {0u + VALUE_VEC3, 0u + VALUE_VEC4, 0u + VALUE_VEC44, 0u + VALUE_ACCESSOR, 0u + VALUE_NULL, 0u + VALUE_ITERATOR, 16u})
        EXPECT_EQ(ReportedError([&] { CallDs(ds_map_set, {Num(m), Raw(kind, 0), Num(1)}); }),
                  "Illegal key type for ds_map")
            << kind;
    EXPECT_EQ(Size(m), 0);
    // With errors silenced, the call goes on after raising and stores the entry, so the size
    // becomes 1.
    EXPECT_TRUE(RaisedWhileSilenced([&] { CallDs(ds_map_set, {Num(m), Raw(VALUE_NULL, 0), Num(1)}); }));
    EXPECT_EQ(Size(m), 1);
}

TEST_F(DsMap, NumericKeysOfEveryKindAreOneKey)
{
    const double m = NewMap();
    // The number 1, a 32-bit 1, a 64-bit 1 and true must be one key, so only the first add
    // succeeds. This needs equal hashes as well as equal values, which the hash checks below
    // confirm for 3.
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
    // Undefined and a string without a record have fixed hashes, 0 and all bits set, so hashing
    // them needs no text to read.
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
    // Rebuilds the order by hand: buckets from 0 to 255, and within a bucket the keys in the order
    // they were added. A map made without arguments has 256 buckets, so the low 8 bits of the hash
    // choose the bucket.
    for (uint32_t bucket = 0; bucket < 256; ++bucket)
        for (const std::string& k : keys)
            if ((DS_HashValue(Str(k.c_str()).get()) & 255u) == bucket)
                expected.push_back(k);
    std::vector<std::string> walked;
    // Each step passes the key just returned, so a walk keeps no state in the map; it ends when
    // undefined comes back instead of a string.
    for (TestValue k = CallDs(ds_map_find_first, {Num(m)}); RValue_GetKind(k.get()) == VALUE_STRING;
         k = CallDs(ds_map_find_next, {Num(m), k}))
        walked.push_back(RValue_GetStringText(k.get()));
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_last, {Num(m)}).get()), expected.back());
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_previous, {Num(m), Str(expected[1].c_str())}).get()),
              expected[0]);
    // There is nothing before the first key, and a key that isn't in the map has no neighbours
    // either; both give undefined.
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
    // The two keys are appended behind the given 10 and 11, so the length is 4 and the first key
    // is at position 2.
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
    // The request is rounded up, so 3 gives 4 and 100 gives 128. Zero and negative requests give
    // one bucket, and 1 << 30 is cut to DS_MAP_MAX_BUCKETS.
    const Case cases[] = {{256, 256}, {1, 1}, {3, 4}, {100, 128}, {0, 1}, {-5, 1}, {1 << 30, DS_MAP_MAX_BUCKETS}};
    for (const Case& c : cases)
    {
        const double m = CallDsReal(ds_map_create, {Num(c.requested)});
        // For a power of two the mask is the count less one: 128 buckets give 127, and hash & 127
        // is always a valid bucket number.
        EXPECT_EQ(g_DsMaps.Get(static_cast<int32_t>(m))->BucketMask(), c.buckets - 1) << c.requested;
        // Every hash lands inside the table.
        for (int i = 0; i < 50; ++i)
            CallDs(ds_map_add, {Num(m), Num(i * 7919.5), Num(i)});
        EXPECT_EQ(Size(m), 50);
        EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(m), Num(49 * 7919.5)}), 49);
        CallDs(ds_map_destroy, {Num(m)});
    }
    // Each map above was destroyed before the next was made, so index 0 is free again; without an
    // argument the map has 256 buckets.
    EXPECT_EQ(CallDsReal(ds_map_create, {}), 0);
    EXPECT_EQ(g_DsMaps.Get(0)->BucketMask(), 255);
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
    // Replacing with the map itself is refused, although ds_map_add_map accepts a map as its own
    // value.
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_replace_map, {Num(m), Str("k"), Num(m)}); }),
              "Unable to use same map for replace");
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_replace_map, {Num(m), Str("k"), Num(9)}); }),
              "Invalid map index for value");
    // None of the refused calls may leave its key behind.
    EXPECT_EQ(Size(m), 0);

    EXPECT_EQ(CallDsReal(ds_map_add_list, {Num(m), Str("list"), Num(l)}), 1);
    EXPECT_EQ(CallDsReal(ds_map_add_list, {Num(m), Str("list"), Num(l)}), 0);
    // The key was missing, so the answer is 0, yet the value is stored and marked as a map.
    EXPECT_EQ(CallDsReal(ds_map_replace_map, {Num(m), Str("map"), Num(other)}), 0);
    EXPECT_EQ(CallDs(ds_map_is_list, {Num(m), Str("list")})->real, 1);
    EXPECT_EQ(CallDs(ds_map_is_map, {Num(m), Str("map")})->real, 1);
    EXPECT_EQ(CallDs(ds_map_is_map, {Num(m), Str("list")})->real, 0);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_is_map, {Num(m), Str("none")}).get()), VALUE_UNDEFINED);
    // Reading the value gives the plain index without the mark.
    EXPECT_EQ(Find(m, Str("map"))->kind, VALUE_REAL);
    EXPECT_EQ(Find(m, Str("map"))->real, other);
}

TEST_F(DsMap, NestedStructuresAreDestroyedWithTheirParent)
{
    const double parent = NewMap();
    const double child = NewMap();
    const double list = CallDsReal(ds_list_create, {});
    const double inner = NewMap();
    // Builds parent -> child -> list -> inner, crossing from maps to a list and back to a map.
    // Without the mark, inner would be only a number in the list and would survive.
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
    // Clearing meets the map's own index among its values; the map must come out empty but alive,
    // ready to be nested in itself again for the destroy.
    CallDs(ds_map_clear, {Num(m)});
    EXPECT_TRUE(Live(m, DS_KIND_MAP));
    CallDs(ds_map_add_map, {Num(m), Str("me"), Num(m)});
    CallDs(ds_map_destroy, {Num(m)});
    EXPECT_FALSE(Live(m, DS_KIND_MAP));

    const double a = NewMap();
    const double b = NewMap();
    const double l = CallDsReal(ds_list_create, {});
    // Builds the ring a -> b -> l -> a. Destroying a has to free each member once, although l
    // leads back to a map whose destruction has already begun.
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
    // The copy drops the old content of b, so its size is 1. Destroying a before the lookup shows
    // that b holds its own reference to the text.
    CallDs(ds_map_copy, {Num(b), Num(a)});
    CallDs(ds_map_destroy, {Num(a)});
    EXPECT_EQ(Size(b), 1);
    EXPECT_TRUE(SameValue(Find(b, Str("x")).get(), Str("text").get()));
}

TEST_F(DsMap, EveryBuiltinReportsAMissingMap)
{
    // The builtins are grouped by the arguments they need, so each is called with a full set and
    // the missing map is the only thing wrong.
    const TSLBuiltinFunction oneArg[] = {ds_map_clear, ds_map_size, ds_map_empty, ds_map_find_first,
                                         ds_map_find_last, ds_map_keys_to_array, ds_map_values_to_array};
    const TSLBuiltinFunction keyArg[] = {ds_map_delete, ds_map_exists, ds_map_find_value, ds_map_is_map,
                                         ds_map_is_list, ds_map_find_previous, ds_map_find_next};
    const TSLBuiltinFunction keyValueArg[] = {ds_map_add,      ds_map_set,          ds_map_set_pre,
                                              ds_map_set_post, ds_map_replace,      ds_map_add_list,
                                              ds_map_add_map,  ds_map_replace_list, ds_map_replace_map};
    // No map exists yet, so index 0 is missing as well as -1 and 100000.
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
    // Destroying an emptied slot inside the table is silent, while index 100000 above lies outside
    // it and is reported.
    EXPECT_EQ(ReportedError([&] { CallDs(ds_map_destroy, {Num(m)}); }), "");
}

TEST_F(DsMap, StructValuesGetAProxy)
{
    TestObjects objects;
    const double m = NewMap();
    CDS_Map* map = g_DsMaps.Get(static_cast<int32_t>(m));
    CallDs(ds_map_add, {Num(m), Str("n"), Num(1)});
    // A number needs no proxy. The first array value creates one, and a clear, which leaves no
    // such value behind, drops it.
    EXPECT_EQ(map->m_pProxy, nullptr);
    CallDs(ds_map_add, {Num(m), Str("a"), objects.Array({Num(1)})});
    ASSERT_NE(map->m_pProxy, nullptr);
    EXPECT_EQ(map->m_pProxy->m_objectKind, OBJECT_KIND_CONTAINER);
    CallDs(ds_map_clear, {Num(m)});
    EXPECT_EQ(map->m_pProxy, nullptr);
}
} // namespace

namespace
{
// FNV-1a over a text, to hold a long walk or written text in a table.
uint64_t Fingerprint(const std::string& text)
{
    uint64_t h = 14695981039346656037ull;
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::string KeyText(const TestValue& key)
{
    // The prefix keeps the text "3" and the number 3 apart: they become "s3" and "n3.000000".
    // Changing this form would change the stored fingerprints.
    return RValue_GetKind(key.get()) == VALUE_STRING ? std::string("s") + RValue_GetStringText(key.get())
                                                     : "n" + std::to_string(key->real);
}

struct OrderCase
{
    const char* name;
    int32_t buckets;
    int keys;
    // Every deleteEvery-th key is deleted again after all are added.
    int deleteEvery;
    // Fingerprints of the walk from first to last, the walk from last to first, and the text from
    // ds_map_write.
    uint64_t forward;
    uint64_t backward;
    uint64_t written;
};
} // namespace

// The orders below were taken from the chained table alone; any index kept
// beside the chains must leave every walk, and the written text, as they were.
TEST_F(DsMap, WalksAndWrittenTextKeepTheirOrderAtAnySize)
{
    // The sizes range from one chain holding all the keys, where insertion order alone decides, to
    // 16384 buckets for 2500 keys, where many buckets are empty. A zero in the fourth column means
    // nothing is deleted.
    const OrderCase cases[] = {
        {"small", 256, 40, 0, 17047944571061983370ull, 12595476541576395144ull, 7206948927121187621ull},
        {"small with deletes", 256, 40, 3, 8319894455031074137ull, 17568747880858005559ull, 17545521877679332665ull},
        {"one bucket", 1, 300, 7, 413163515737714372ull, 8299640473169075518ull, 12677295773151131492ull},
        {"large", 256, 3000, 0, 13777756595394234572ull, 3178660858214129070ull, 3188560239313967454ull},
        {"large with deletes", 256, 3000, 5, 11446300479310918771ull, 16163865607153437921ull, 2729617702765802961ull},
        {"long chains", 4, 2000, 2, 9874740320642519966ull, 8733847631252777852ull, 15472605815864183504ull},
        {"wide", 1 << 14, 2500, 4, 9399944048052799698ull, 5339321268607744452ull, 16149893898305831939ull},
    };
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double m = CallDsReal(ds_map_create, {Num(c.buckets)});
        for (int i = 0; i < c.keys; ++i)
        {
            // String and number keys mixed, numbers with fractions.
            const std::string k = "key" + std::to_string(i);
            // Every third key is a number, so i = 3 gives 4.5 while i = 4 gives "key4". The delete
            // loop must form its keys by the same rule, or it would ask for keys that were never
            // added.
            if (i % 3 == 0)
                CallDs(ds_map_add, {Num(m), Num(i * 1.5), Num(i)});
            else
                CallDs(ds_map_add, {Num(m), Str(k.c_str()), Num(i)});
        }
        // The test of deleteEvery also keeps a step of 0 from looping forever. In "small with
        // deletes" the step is 3, so exactly the 14 number keys go and 26 texts are left.
        for (int i = 0; c.deleteEvery > 0 && i < c.keys; i += c.deleteEvery)
        {
            const std::string k = "key" + std::to_string(i);
            if (i % 3 == 0)
                CallDs(ds_map_delete, {Num(m), Num(i * 1.5)});
            else
                CallDs(ds_map_delete, {Num(m), Str(k.c_str())});
        }
        std::string forward;
        int walked = 0;
        for (TestValue k = CallDs(ds_map_find_first, {Num(m)}); RValue_GetKind(k.get()) != VALUE_UNDEFINED;
             k = CallDs(ds_map_find_next, {Num(m), k}), ++walked)
            forward += KeyText(k) + ",";
        // Catches a walk that stops early or meets a key twice, and does so with a plainer message
        // than a wrong fingerprint.
        EXPECT_EQ(walked, Size(m));
        std::string backward;
        for (TestValue k = CallDs(ds_map_find_last, {Num(m)}); RValue_GetKind(k.get()) != VALUE_UNDEFINED;
             k = CallDs(ds_map_find_previous, {Num(m), k}))
            backward += KeyText(k) + ",";
        const TestValue text = CallDs(ds_map_write, {Num(m)});
        ASSERT_EQ(RValue_GetKind(text.get()), VALUE_STRING);
        EXPECT_EQ(Fingerprint(forward), c.forward);
        EXPECT_EQ(Fingerprint(backward), c.backward);
        EXPECT_EQ(Fingerprint(RValue_GetStringText(text.get())), c.written);
        CallDs(ds_map_destroy, {Num(m)});
    }
}

// A walk goes on from the first key that compares equal, even one of
// another kind or hash: a text that reads as a number key, a number within
// the precision.
TEST_F(DsMap, WalksGoOnFromTheFirstKeyThatComparesEqual)
{
    // One bucket puts the keys in a single chain in insertion order: "a", 3, "b", "c".
    const double m = CallDsReal(ds_map_create, {Num(1)});
    CallDs(ds_map_add, {Num(m), Str("a"), Num(0)});
    CallDs(ds_map_add, {Num(m), Num(3), Num(1)});
    CallDs(ds_map_add, {Num(m), Str("b"), Num(2)});
    CallDs(ds_map_add, {Num(m), Str("c"), Num(3)});
    // No text "3" was added, but it compares equal to the number 3, so the walk goes on from there
    // to "b". The number 3.000000001 below reaches the same entry through the epsilon.
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_next, {Num(m), Str("3")}).get()), std::string("b"));
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_previous, {Num(m), Str("3")}).get()), std::string("a"));
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_next, {Num(m), Num(3.000000001)}).get()), std::string("b"));
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_next, {Num(m), Str("b")}).get()), std::string("c"));
    // Without number keys texts are found by the index alone.
    CallDs(ds_map_delete, {Num(m), Num(3)});
    // With 3 removed, "a" is followed directly by "b", and the text "3" no longer equals any key,
    // so its lookup gives undefined.
    EXPECT_EQ(RValue_GetStringText(CallDs(ds_map_find_next, {Num(m), Str("a")}).get()), std::string("b"));
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_find_next, {Num(m), Str("3")}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_find_next, {Num(m), Str("c")}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(CallDs(ds_map_find_previous, {Num(m), Str("a")}).get()), VALUE_UNDEFINED);
}

// Maps of text keys alone are walked through the index: a walk either way
// meets the keys in the order the chains hold them, which the array
// conversion reads directly.
TEST_F(DsMap, TextKeyWalksMeetTheKeysInChainOrder)
{
    struct Case
    {
        int32_t buckets;
        int keys;
        int deleteEvery;
    };
    // With 20000 keys in 256 buckets and every third deleted, about 13300 remain, some 52 to a
    // chain. The case with 4 buckets keeps 2500 keys, about 625 to a chain, so finding the next
    // key by searching the chain would be slow.
    const Case cases[] = {{256, 40, 0}, {256, 20000, 3}, {4, 5000, 2}, {1 << 14, 3000, 0}, {1, 500, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.buckets) + " buckets, " + std::to_string(c.keys) + " keys");
        TestObjects objects;
        const double m = CallDsReal(ds_map_create, {Num(c.buckets)});
        for (int i = 0; i < c.keys; ++i)
            CallDs(ds_map_add, {Num(m), Str(("key" + std::to_string(i)).c_str()), Num(i)});
        for (int i = 0; c.deleteEvery > 0 && i < c.keys; i += c.deleteEvery)
            CallDs(ds_map_delete, {Num(m), Str(("key" + std::to_string(i)).c_str())});
        // The array serves as the reference order, since the conversion reads the chains and
        // doesn't step from key to key.
        const TestValue array = CallDs(ds_map_keys_to_array, {Num(m)});
        ASSERT_EQ(RValue_GetKind(array.get()), VALUE_ARRAY);
        objects.Track(array->pArray);
        std::vector<std::string> chains;
        for (int32_t i = 0; i < array->pArray->Length(); ++i)
            chains.push_back(RValue_GetStringText(array->pArray->ElementAt(i)));
        // Stops at the first result that isn't a string, which is enough here because the map
        // holds only text keys.
        std::vector<std::string> forward;
        for (TestValue k = CallDs(ds_map_find_first, {Num(m)}); RValue_GetKind(k.get()) == VALUE_STRING;
             k = CallDs(ds_map_find_next, {Num(m), k}))
            forward.push_back(RValue_GetStringText(k.get()));
        std::vector<std::string> backward;
        for (TestValue k = CallDs(ds_map_find_last, {Num(m)}); RValue_GetKind(k.get()) == VALUE_STRING;
             k = CallDs(ds_map_find_previous, {Num(m), k}))
            backward.push_back(RValue_GetStringText(k.get()));
        // The walk from last to first gives the keys in opposite order, so it is turned round
        // before it is compared with the chains.
        std::reverse(backward.begin(), backward.end());
        // Checks the reference itself first: if the conversion lost keys, two equally short walks
        // could still agree with it.
        EXPECT_EQ(static_cast<double>(chains.size()), Size(m));
        EXPECT_EQ(forward, chains);
        EXPECT_EQ(backward, chains);
        CallDs(ds_map_destroy, {Num(m)});
    }
}
