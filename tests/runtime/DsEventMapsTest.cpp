/*
 * Exercises the map and list functions that native code calls directly, and reads the results back
 * through the same ds_ builtins that scripts use. The tests cover building a map from pairs,
 * adders that answer with a flag or raise an error, ownership of nested structures, use from
 * several threads, and freeing the whole store. Literal indices such as 0 rely on a test starting
 * with empty tables, where the order of the create calls decides the numbers.
 */
#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Support_DsCallbacks.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "tests/support/DsTestSupport.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
class DsEventMaps : public DsTest
{
protected:
    TestValue Find(int32_t map, const char* key) { return CallDs(ds_map_find_value, {Num(map), Str(key)}); }
};

TEST_F(DsEventMaps, PairsBuildOneMapAndTheFirstOfEqualKeysWins)
{
    // An entry is a key, a number and a text; a null text selects the number. So "a" gets 1, the
    // second "a" with 2 is dropped, and "type" gets its text while its 0.0 is ignored, which
    // leaves two keys.
    const int32_t m = DsMap_CreateWithPairs(3, "a", 1.0, static_cast<const char*>(nullptr), "a", 2.0,
                                            static_cast<const char*>(nullptr), "type", 0.0, "ReplayPlaybackStopped");
    EXPECT_EQ(m, 0);
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(m)}), 2);
    EXPECT_TRUE(SameValue(Find(m, "a").get(), Num(1).get()));
    EXPECT_TRUE(SameValue(Find(m, "type").get(), Str("ReplayPlaybackStopped").get()));
    DsMap_DestroyIndex(m);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(m), Num(DS_KIND_MAP)}), 0);
}

TEST_F(DsEventMaps, NativeAddersCheckTheirMap)
{
    const int32_t m = static_cast<int32_t>(CallDsReal(ds_map_create, {}));
    EXPECT_TRUE(DsMap_TryAddReal(m, "r", 2.5));
    EXPECT_TRUE(DsMap_TryAddBool(m, "b", true));
    EXPECT_TRUE(DsMap_TryAddReal(m, "r", 9)); // true although the key was there
    EXPECT_FALSE(DsMap_TryAddReal(m, nullptr, 1));
    EXPECT_FALSE(DsMap_TryAddReal(m + 1, "r", 1));
    EXPECT_FALSE(DsMap_TryAddBool(-1, "r", true));
    EXPECT_TRUE(DsMap_AddString(m, "s", "text"));
    // Here the result tells whether the key was new, whereas the Try adders above answer true for
    // a repeated key as long as the map exists.
    EXPECT_FALSE(DsMap_AddString(m, "s", "again"));
    // A value above 32 bits shows that the adder doesn't narrow it on the way in.
    EXPECT_TRUE(DsMap_AddInt64(m, "i", 1ll << 40));
    EXPECT_FALSE(DsMap_AddReal(m + 5, "x", 1));
    // The second add of "r" with 9 answered true but left the first value, 2.5, in place.
    EXPECT_TRUE(SameValue(Find(m, "r").get(), Num(2.5).get()));
    EXPECT_TRUE(SameValue(Find(m, "b").get(), Bool(true).get()));
    EXPECT_TRUE(SameValue(Find(m, "i").get(), Int64(1ll << 40).get()));
    EXPECT_EQ(ReportedError([] { DsMap_Add(7, Str("k").get(), Num(1).get()); }),
              "Data structure with index 7, does not exist");
}

TEST_F(DsEventMaps, ExtensionCallbacksNestByMark)
{
    const int32_t list = DsList_Create();
    const int32_t map = static_cast<int32_t>(CallDsReal(ds_map_create, {}));
    const int32_t outer = static_cast<int32_t>(CallDsReal(ds_map_create, {}));
    DsList_AddInt64(list, 5);
    DsList_AddMap(list, map);
    EXPECT_EQ(CallDs(ds_list_is_map, {Num(list), Num(1)})->real, 1);
    // From here outer owns list and list owns map, so the single clear of outer below has to free
    // both.
    DsMap_AddList(outer, "list", list);
    EXPECT_EQ(CallDs(ds_map_is_list, {Num(outer), Str("list")})->real, 1);
    EXPECT_EQ(ReportedError([&] { DsMap_AddList(outer, "bad", 40); }), "Invalid list index for value");
    EXPECT_EQ(ReportedError([] { DsList_AddInt64(40, 1); }), "Data structure with index does not exist.");
    EXPECT_EQ(ReportedError([] { DsMap_ClearIndex(40); }), "Data structure with index does not exist.");
    DsMap_ClearIndex(outer);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(list), Num(DS_KIND_LIST)}), 0);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(map), Num(DS_KIND_MAP)}), 0);
}

TEST_F(DsEventMaps, WorkersBuildEventMapsWhileTheMainThreadUsesMaps)
{
    std::vector<std::thread> workers;
    // Sized before the threads start and never resized; worker w writes only slots w * 50 to w *
    // 50 + 49, so the vector itself needs no lock.
    std::vector<int32_t> made(4 * 50, -1);
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([w, &made] {
            for (int i = 0; i < 50; ++i)
            {
                const int32_t m = DsMap_CreateWithPairs(1, "id", static_cast<double>(w * 50 + i),
                                                        static_cast<const char*>(nullptr));
                DsMap_AddReal(m, "extra", 1.0);
                made[static_cast<size_t>(w * 50 + i)] = m;
            }
        });
    // Creating and destroying here competes with the workers for free map indices while they build
    // theirs.
    for (int i = 0; i < 200; ++i)
        CallDs(ds_map_destroy, {Num(CallDsReal(ds_map_create, {}))});
    for (std::thread& t : workers)
        t.join();
    // Slot i must lead to the map whose id is i. Had two workers been given the same index, one of
    // these lookups would show the other's id.
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(made[i]), Str("id")}), static_cast<double>(i)) << i;
}

// The main thread looks up and writes without a locked instruction; another
// thread's adds (the index growing under them) wait for it and it for them.
TEST_F(DsEventMaps, AThreadAddsToAMapTheMainThreadIsReading)
{
    const int32_t m = static_cast<int32_t>(CallDsReal(ds_map_create, {}));
    CallDs(ds_map_add, {Num(m), Str("fixed"), Num(7)});
    constexpr int kAdded = 4000;
    std::atomic<bool> done{false};
    std::thread worker([m, &done] {
        for (int i = 0; i < kAdded; ++i)
            DsMap_AddReal(m, ("worker" + std::to_string(i)).c_str(), i);
        done = true;
    });
    int written = 0;
    int wrong = 0;
    // Runs until the worker is finished and at least 100 writes were made, so the main thread does
    // its share even if the worker ends first.
    while (!done || written < 100) {
        wrong += CallDsReal(ds_map_find_value, {Num(m), Str("fixed")}) == 7 ? 0 : 1;
        CallDs(ds_map_set, {Num(m), Str(("main" + std::to_string(written)).c_str()), Num(written)});
        ++written;
    }
    worker.join();
    EXPECT_EQ(wrong, 0);
    // One "fixed" key, 4000 worker keys and one key per main thread write; a lost add would make
    // the size smaller.
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(m)}), 1 + kAdded + written);
    for (int i = 0; i < kAdded; i += 397)
        EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(m), Str(("worker" + std::to_string(i)).c_str())}), i);
}

TEST_F(DsEventMaps, CountInfoAndFreeAll)
{
    CallDs(ds_list_create, {});
    CallDs(ds_list_create, {});
    CallDs(ds_list_destroy, {Num(0)});
    int32_t highest = 0;
    int32_t length = 0;
    // List 0 is gone and list 1 lives, so the count is 1 and the highest live index is 1, while
    // the length still includes the emptied slot. With nothing live the highest index is -1.
    EXPECT_EQ(DsList_CountInfo(&highest, &length), 1);
    EXPECT_EQ(highest, 1);
    EXPECT_GE(length, 2);
    DS_FreeAll();
    EXPECT_EQ(DsList_CountInfo(&highest, &length), 0);
    EXPECT_EQ(highest, -1);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(1), Num(DS_KIND_LIST)}), 0);
}
} // namespace
