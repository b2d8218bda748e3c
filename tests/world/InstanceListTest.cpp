/*
 * Checks the doubly linked list of instances: order, membership and count through appends,
 * removals and clearing. Instances are stood in for by made-up addresses, which works only as long
 * as the list merely compares and stores the pointers. ExpectOrder walks the list from both ends,
 * so a link broken in one direction shows up even if the other is intact.
 */
#include "runtime/objects/InstanceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
// The list never reads through its instance pointers.
CInstance* Fake(size_t i) { return reinterpret_cast<CInstance*>(uintptr_t{0x10000} + i * 512); }

// Both directions of the list hold exactly the expected instances in order.
void ExpectOrder(const InstanceList& list, const std::vector<CInstance*>& expected)
{
    std::vector<CInstance*> forward;
    for (const InstanceListNode* n = list.oldest; n != nullptr; n = n->newer)
        forward.push_back(n->instance);
    std::vector<CInstance*> backward;
    for (const InstanceListNode* n = list.newest; n != nullptr; n = n->older)
        backward.push_back(n->instance);
    // The backward walk starts at the newest, so it is turned round before it is compared.
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(list.count, static_cast<int32_t>(expected.size()));
}

TEST(InstanceList, RemovalsInAnyOrderKeepTheOthersInOrder)
{
    InstanceList list;
    std::vector<CInstance*> listed;
    for (size_t i = 0; i < 300; ++i)
    {
        list.Append(Fake(i));
        listed.push_back(Fake(i));
    }
    std::vector<CInstance*> removals = listed;
    // The fixed seed gives the same removal order on each run, so a failure can be repeated.
    std::shuffle(removals.begin(), removals.end(), std::mt19937(5));
    // 200 of the 300 are removed; the other 100 must keep their order.
    removals.resize(200);
    for (CInstance* instance : removals)
    {
        ASSERT_TRUE(list.Remove(instance));
        EXPECT_FALSE(list.Contains(instance));
        EXPECT_FALSE(list.Remove(instance));
        listed.erase(std::find(listed.begin(), listed.end(), instance));
    }
    ExpectOrder(list, listed);
    for (CInstance* instance : listed)
        EXPECT_TRUE(list.Contains(instance));

    // A removed instance comes back as the newest; a listed one is not added twice.
    list.Append(removals.front());
    list.Append(listed.front());
    listed.push_back(removals.front());
    ExpectOrder(list, listed);

    list.Clear();
    ExpectOrder(list, {});
    EXPECT_FALSE(list.Contains(listed.front()));
    list.Append(Fake(1));
    ExpectOrder(list, {Fake(1)});
    list.Clear();
}

TEST(InstanceList, AWalkSurvivesRemovingTheCurrentInstance)
{
    InstanceList list;
    for (size_t i = 0; i < 10; ++i)
        list.Append(Fake(i));
    std::vector<CInstance*> visited;
    for (InstanceListNode* node = list.oldest; node != nullptr;)
    {
        // The next node is read before the removal, since the current node may no longer be usable
        // after it.
        InstanceListNode* next = node->newer;
        visited.push_back(node->instance);
        // Odd visits remove Fake(0), Fake(2) and so on up to Fake(8), leaving the five odd ones.
        if (visited.size() % 2 == 1)
            list.Remove(node->instance);
        node = next;
    }
    EXPECT_EQ(visited.size(), 10u);
    ExpectOrder(list, {Fake(1), Fake(3), Fake(5), Fake(7), Fake(9)});
    list.Clear();
}
} // namespace
