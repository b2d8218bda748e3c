#include "base/containers/HashMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Every key lands on one stored hash: only key comparison tells them apart.
struct SameHashKey
{
    static uint32_t Hash(int32_t) { return 42; }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};

// The key is its own hash, so tests can place entries on chosen slots.
struct IdentityHashKey
{
    static uint32_t Hash(int32_t key) { return static_cast<uint32_t>(key); }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};

// The int32 key whose hash is h: the integer hash undone step by step, so
// tests can make keys that share a masked hash or hash to 0.
uint32_t InverseMultiplier(uint32_t m)
{
    uint32_t inverse = m;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - m * inverse;
    return inverse;
}

int32_t KeyWithHash(const uint32_t wanted)
{
    const auto key = static_cast<int32_t>((1u - wanted) * InverseMultiplier(0x61C8864Fu));
    EXPECT_EQ(CHashMap_HashInt(key), wanted);
    return key;
}

// The longest distance of an entry from its home slot.
template <typename Map>
int LongestProbe(const Map& map)
{
    int longest = 0;
    for (int i = 0; i < map.Capacity(); ++i)
        if (map.ElementAt(i).hash != 0)
            longest = std::max(longest, map.Distance(i));
    return longest;
}

// Robin Hood order: an entry away from home follows an occupied slot whose
// entry is at most one step nearer its own home.
template <typename Map>
void ExpectRobinHoodOrder(const Map& map)
{
    const int mask = map.Capacity() - 1;
    int used = 0;
    for (int i = 0; i < map.Capacity(); ++i) {
        if (map.ElementAt(i).hash == 0)
            continue;
        ++used;
        EXPECT_EQ(map.ElementAt(i).hash & 0x80000000u, 0u);
        const int d = map.Distance(i);
        if (d == 0)
            continue;
        const int prev = (i + mask) & mask;
        ASSERT_NE(map.ElementAt(prev).hash, 0u) << "gap before displaced entry at " << i;
        EXPECT_GE(map.Distance(prev), d - 1) << "at " << i;
    }
    EXPECT_EQ(used, map.Count());
}

struct GrowthCase
{
    int capacity;
    int fitting; // entries held before the next insert doubles the map
    friend std::ostream& operator<<(std::ostream& os, const GrowthCase& c) { return os << "capacity " << c.capacity; }
};

class HashMapGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(HashMapGrowth, DoublesOnlyWhenCountBeforeInsertPassesThreshold)
{
    const GrowthCase c = GetParam();
    CHashMap<int, int> map(c.capacity);
    EXPECT_EQ(map.GrowThreshold(), static_cast<int>(c.capacity * 0.6f));
    for (int k = 0; k < c.fitting; ++k)
        map.Insert(k, k * 10);
    EXPECT_EQ(map.Capacity(), c.capacity);
    EXPECT_EQ(map.Count(), c.fitting);

    map.Insert(c.fitting, c.fitting * 10);
    EXPECT_EQ(map.Capacity(), c.capacity * 2);
    EXPECT_EQ(map.Count(), c.fitting + 1);
    for (int k = 0; k <= c.fitting; ++k) {
        ASSERT_NE(map.Find(k), nullptr) << k;
        EXPECT_EQ(map.Find(k)->value, k * 10);
    }
    ExpectRobinHoodOrder(map);
}

INSTANTIATE_TEST_SUITE_P(Capacities, HashMapGrowth,
                         ::testing::Values(GrowthCase{8, 5}, GrowthCase{16, 10}, GrowthCase{128, 77}));

struct CallbackLog
{
    static inline std::vector<std::pair<int, int>> calls;
    static void Record(int* key, int* value) { calls.emplace_back(*key, *value); }
};

TEST(HashMap, ReplacementCallsDeleteCallbackOnceAndKeepsCount)
{
    CallbackLog::calls.clear();
    CHashMap<int, int> map(8, &CallbackLog::Record);
    map.Insert(7, 70);
    map.Insert(9, 90);

    map.Insert(7, 71);
    ASSERT_EQ(CallbackLog::calls.size(), 1u);
    EXPECT_EQ(CallbackLog::calls[0], std::make_pair(7, 70));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Find(7)->value, 71);
    EXPECT_EQ(map.Find(9)->value, 90);

    EXPECT_TRUE(map.Delete(9));
    EXPECT_FALSE(map.Delete(9));
    ASSERT_EQ(CallbackLog::calls.size(), 2u);
    EXPECT_EQ(CallbackLog::calls[1], std::make_pair(9, 90));

    map.Init();
    ASSERT_EQ(CallbackLog::calls.size(), 3u);
    EXPECT_EQ(CallbackLog::calls[2], std::make_pair(7, 71));
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Capacity(), 8);
    EXPECT_EQ(map.Find(7), nullptr);
}

TEST(HashMap, KeysSharingAStoredHashAreDistinctEntries)
{
    CHashMap<int, int, SameHashKey> map(8);
    for (int k = 1; k <= 20; ++k)
        map.Insert(k, -k);
    EXPECT_EQ(map.Count(), 20);
    for (int k = 1; k <= 20; ++k) {
        ASSERT_NE(map.Find(k), nullptr) << k;
        EXPECT_EQ(map.Find(k)->value, -k);
        EXPECT_EQ(map.Find(k)->key, k);
    }
    EXPECT_EQ(map.Find(21), nullptr);
    EXPECT_EQ(map.FindIndex(0), -1);

    map.Insert(5, 500);
    EXPECT_EQ(map.Count(), 20);
    EXPECT_TRUE(map.Delete(10));
    EXPECT_EQ(map.Find(10), nullptr);
    for (int k = 1; k <= 20; ++k) {
        if (k == 10)
            continue;
        ASSERT_NE(map.Find(k), nullptr) << k;
        EXPECT_EQ(map.Find(k)->value, k == 5 ? 500 : -k) << k;
    }
    ExpectRobinHoodOrder(map);
}

TEST(HashMap, IntKeysWithEqualMaskedHashStayApart)
{
    // Two keys whose hashes differ only in the bit that the map clears.
    const int32_t low = KeyWithHash(0x1234u);
    const int32_t high = KeyWithHash(0x80001234u);
    ASSERT_EQ(CHashMap_HashInt(low), 0x1234u);
    ASSERT_EQ(CHashMap_HashInt(high), 0x80001234u);
    using IntMap = CHashMap<int, int>;
    ASSERT_EQ(IntMap::StoredHash(low), IntMap::StoredHash(high));
    IntMap map(8);
    map.Insert(low, 1);
    map.Insert(high, 2);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Find(low)->value, 1);
    EXPECT_EQ(map.Find(high)->value, 2);
}

TEST(HashMap, IntKeyWithZeroHashIsStoredAndFound)
{
    // A key whose masked hash is 0 would read as an empty slot; it is stored
    // under hash 1, beside key 0, whose hash is 1.
    const int32_t zeroKey = KeyWithHash(0x80000000u);
    ASSERT_EQ(CHashMap_HashInt(zeroKey) & 0x7FFFFFFFu, 0u);
    ASSERT_EQ(CHashMap_HashInt(0), 1u);

    CHashMap<int, int> map(8);
    map.Insert(zeroKey, 11);
    map.Insert(0, 22);
    EXPECT_EQ(map.Count(), 2);
    ASSERT_NE(map.Find(zeroKey), nullptr);
    EXPECT_EQ(map.Find(zeroKey)->value, 11);
    EXPECT_EQ(map.Find(0)->value, 22);
    EXPECT_TRUE(map.Delete(zeroKey));
    EXPECT_EQ(map.Find(zeroKey), nullptr);
    EXPECT_EQ(map.Find(0)->value, 22);
}

TEST(HashMap, DeleteShiftsFollowingDisplacedEntriesBack)
{
    CHashMap<int, int, IdentityHashKey> map(16);
    // 3, 19 and 35 share home slot 3; 4 is pushed from its home to slot 6.
    for (int k : {3, 19, 35, 4})
        map.Insert(k, k);
    ASSERT_EQ(map.ElementAt(6).key, 4);
    ASSERT_EQ(map.Distance(6), 2);

    EXPECT_TRUE(map.Delete(19));
    EXPECT_EQ(map.ElementAt(3).key, 3);
    EXPECT_EQ(map.ElementAt(4).key, 35);
    EXPECT_EQ(map.ElementAt(5).key, 4);
    EXPECT_EQ(map.ElementAt(6).hash, 0u);
    for (int k : {3, 35, 4})
        EXPECT_NE(map.Find(k), nullptr) << k;
    EXPECT_EQ(map.Find(19), nullptr);
    EXPECT_EQ(map.Count(), 3);
    ExpectRobinHoodOrder(map);
}

TEST(HashMap, RebuildShrinksKeepingEntries)
{
    CHashMap<int, int> map(8);
    for (int k = 0; k < 40; ++k)
        map.Insert(k, k);
    for (int k = 0; k < 36; ++k)
        map.Delete(k);
    map.Rebuild(8);
    EXPECT_EQ(map.Capacity(), 8);
    EXPECT_EQ(map.Count(), 4);
    for (int k = 36; k < 40; ++k)
        EXPECT_EQ(map.Find(k)->value, k);
    ExpectRobinHoodOrder(map);
}

// A copy takes the other map's capacity and entries and is independent of
// it; clearing empties a map in place, through the callback, and it grows
// again from there.
TEST(HashMap, CopyFromTakesCapacityAndEntriesAndClearEmptiesInPlace)
{
    CHashMap<int, int> source(8);
    for (int k = 0; k < 40; ++k)
        source.Insert(k, k * 10);
    CHashMap<int, int> copy(8, &CallbackLog::Record);
    copy.Insert(1000, 1);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Capacity(), source.Capacity());
    EXPECT_EQ(copy.Count(), 40);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(copy.Find(k)->value, k * 10);
    EXPECT_EQ(copy.Find(1000), nullptr);
    source.Delete(5);
    EXPECT_EQ(copy.Find(5)->value, 50);

    CallbackLog::calls.clear();
    const int capacity = copy.Capacity();
    copy.Clear();
    EXPECT_EQ(CallbackLog::calls.size(), 40u);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), capacity);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(copy.Find(k), nullptr);
    for (int k = 0; k < 100; ++k)
        copy.Insert(k, k);
    EXPECT_EQ(copy.Count(), 100);
    ExpectRobinHoodOrder(copy);
}

// Random inserts, replacements and deletions checked against the standard map;
// every live key must stay findable across growth and backward shifts.
template <typename Map, typename Key, typename LookupKey>
void RunAgainstStdMap(const std::vector<Key>& keys, LookupKey lookupKey, uint32_t seed)
{
    Map map(8);
    std::unordered_map<size_t, int> expected; // key position -> value
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    for (int step = 0; step < 20000; ++step) {
        const size_t i = pick(rng);
        if (rng() % 3 == 0) {
            EXPECT_EQ(map.Delete(keys[i]), expected.erase(i) == 1);
        } else {
            const int value = static_cast<int>(rng());
            map.Insert(keys[i], value);
            expected[i] = value;
        }
        if (step % 500 == 0) {
            ASSERT_EQ(map.Count(), static_cast<int>(expected.size()));
            ExpectRobinHoodOrder(map);
            for (size_t j = 0; j < keys.size(); ++j) {
                auto* found = map.Find(lookupKey(j));
                auto it = expected.find(j);
                if (it == expected.end()) {
                    ASSERT_EQ(found, nullptr) << "key " << j << " at step " << step;
                } else {
                    ASSERT_NE(found, nullptr) << "key " << j << " at step " << step;
                    ASSERT_EQ(found->value, it->second);
                }
            }
        }
    }
}

TEST(HashMap, RandomIntKeysAgreeWithStdMap)
{
    std::mt19937 rng(1);
    std::vector<int> keys(600);
    for (int& k : keys)
        k = static_cast<int>(rng()); // negatives included
    for (size_t i = 0; i < 50; ++i)
        keys[i] = KeyWithHash(CHashMap_HashInt(static_cast<int>(i)) ^ 0x80000000u); // collide with 0..49 after masking
    for (size_t i = 50; i < 100; ++i)
        keys[i] = static_cast<int>(i - 50);
    RunAgainstStdMap<CHashMap<int, int>>(keys, [&](size_t j) { return keys[j]; }, 2);
}

TEST(HashMap, RandomPointerKeysAgreeWithStdMap)
{
    static char block[64 * 500];
    std::vector<void*> keys;
    for (size_t i = 0; i < 500; ++i)
        keys.push_back(block + i * 64);
    auto lookup = [&](size_t j) { return keys[j]; };
    RunAgainstStdMap<CHashMap<void*, int>>(keys, lookup, 3);
}

TEST(HashMap, KeyHashesAreTheMultiplicativeAndShiftedForms)
{
    struct Case
    {
        uint32_t got;
        uint32_t wanted;
    };
    const auto at = [](uintptr_t address) { return reinterpret_cast<const void*>(address); };
    const Case cases[] = {
        {CHashMap_HashInt(0), 1u},
        {CHashMap_HashInt(1), 1u - 0x61C8864Fu},
        {CHashMap_HashInt(-1), 1u + 0x61C8864Fu},
        {CHashMap_HashInt(100000), 1u - 100000u * 0x61C8864Fu},
        {CHashMap_HashPointer(at(0x12345678)), 0x123456u + 1u},
        {CHashMap_HashPointer(at(0x7F0012345600)), 0x00123456u + 1u},
        {CHashMap_HashObjectPointer(at(0x12345640)), 0x48D159u * 7u + 1u},
        {CHashMap_HashObjectPointer(at(0x7F0012345640)), static_cast<uint32_t>(0x7F0012345640 >> 6) * 7u + 1u},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].wanted) << "case " << i;
}

// Sequential ids (members, objects, instances) take neighbouring slots in
// the order of their ids, so a map's slot order follows the ids.
TEST(HashMap, SequentialIntKeysTakeSlotsInTheirOrder)
{
    CHashMap<int, int> map(8);
    for (int k = 0; k < 4; ++k)
        map.Insert(k + 40, k);
    std::vector<int> order;
    map.ForEach([&](CHashMap<int, int>::Element& e) { order.push_back(e.value); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(LongestProbe(map), 0);
}

// The pointers the maps hold are instances and script objects: at those
// strides every key has a hash of its own and no probe run grows with the
// number of keys.
TEST(HashMap, PointerKeysAtObjectStridesSpreadOverTheTable)
{
    static char block[512 * 4096];
    CHashMap<void*, int> pointers(8);
    CHashMap<void*, int, HashObjectPointerKey> objects(8);
    for (int k = 0; k < 4096; ++k) {
        pointers.Insert(block + k * 512, k);
        objects.Insert(block + k * 64, k);
    }
    EXPECT_LT(LongestProbe(pointers), 24);
    EXPECT_LT(LongestProbe(objects), 24);
    for (int k = 0; k < 4096; ++k) {
        ASSERT_EQ(pointers.Find(block + k * 512)->value, k);
        ASSERT_EQ(objects.Find(block + k * 64)->value, k);
    }
}

TEST(HashMap, RandomStringKeysAgreeWithStdMapByContent)
{
    std::vector<std::string> stored;
    std::vector<std::string> copies;
    for (int i = 0; i < 400; ++i)
        stored.push_back("var_" + std::to_string(i * 7919));
    stored.push_back("");
    copies = stored; // lookups through other pointers to the same text
    std::vector<const char*> keys;
    for (const std::string& s : stored)
        keys.push_back(s.c_str());
    RunAgainstStdMap<CHashMap<const char*, int>>(keys, [&](size_t j) { return copies[j].c_str(); }, 6);
}

TEST(HashMap, Int64KeysUseTheirOwnHash)
{
    CHashMap<int64_t, int> map(8);
    const int64_t big = int64_t{1} << 40;
    map.Insert(big, 1);
    map.Insert(big + 1, 2);
    map.Insert(-big, 3);
    EXPECT_EQ(map.Find(big)->value, 1);
    EXPECT_EQ(map.Find(big + 1)->value, 2);
    EXPECT_EQ(map.Find(-big)->value, 3);
    EXPECT_EQ(map.Find(0), nullptr);
    EXPECT_EQ(CHashMap_HashInt64(1), static_cast<uint32_t>(0x9E3779B97F4A7C55ull >> 32) + 1u);
}

} // namespace
