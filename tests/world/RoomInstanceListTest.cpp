// A room's instance list: walks from any instance, walks that interleave,
// and walks across removals and re-appends.
#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"
#include "world/rooms/RoomInstanceList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class RoomInstanceListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int32_t i = 0; i < 12; ++i)
            m_instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, 100000 + i, 0, false));
    }
    void TearDown() override
    {
        for (const auto& instance : m_instances)
            GC_RemoveFromRootContainer(instance.get());
    }

    CInstance* At(size_t i) { return m_instances[i].get(); }

    static std::vector<CInstance*> Walk(const RoomInstanceList& list)
    {
        std::vector<CInstance*> walked;
        for (CInstance* i = list.Head(); i != nullptr; i = list.Next(i))
            walked.push_back(i);
        return walked;
    }

    std::vector<std::unique_ptr<CInstance>> m_instances;
};

TEST_F(RoomInstanceListTest, NextFromAnyInstanceIsItsSuccessor)
{
    RoomInstanceList list;
    for (size_t i = 0; i < 6; ++i)
        list.Append(At(i));
    EXPECT_EQ(Walk(list), (std::vector<CInstance*>{At(0), At(1), At(2), At(3), At(4), At(5)}));
    // Asked out of walk order, and for instances the list does not hold.
    EXPECT_EQ(list.Next(At(3)), At(4));
    EXPECT_EQ(list.Next(At(0)), At(1));
    EXPECT_EQ(list.Next(At(5)), nullptr);
    EXPECT_EQ(list.Next(At(9)), nullptr);
    EXPECT_EQ(list.Next(nullptr), nullptr);
    EXPECT_EQ(list.Next(At(1)), At(2));
}

TEST_F(RoomInstanceListTest, InterleavedWalksEachSeeTheWholeList)
{
    RoomInstanceList list;
    for (size_t i = 0; i < 5; ++i)
        list.Append(At(i));
    std::vector<CInstance*> outer;
    std::vector<CInstance*> pairs;
    for (CInstance* a = list.Head(); a != nullptr; a = list.Next(a))
    {
        outer.push_back(a);
        for (CInstance* b = list.Head(); b != nullptr; b = list.Next(b))
            pairs.push_back(b);
    }
    EXPECT_EQ(outer, (std::vector<CInstance*>{At(0), At(1), At(2), At(3), At(4)}));
    EXPECT_EQ(pairs.size(), 25u);
}

TEST_F(RoomInstanceListTest, WalksFollowRemovalsAndAppends)
{
    RoomInstanceList list;
    for (size_t i = 0; i < 6; ++i)
        list.Append(At(i));
    // The instance after the one just handed out goes: the walk goes on
    // to the one after it.
    CInstance* current = list.Head();
    current = list.Next(current);
    ASSERT_EQ(current, At(1));
    EXPECT_TRUE(list.Remove(At(2)));
    EXPECT_EQ(list.Next(current), At(3));
    // The instance just handed out goes: it has no successor any more.
    EXPECT_TRUE(list.Remove(At(3)));
    EXPECT_EQ(list.Next(At(3)), nullptr);
    // Its node is recycled for a new instance, which goes to the end.
    list.Append(At(7));
    EXPECT_EQ(list.Next(At(3)), nullptr);
    EXPECT_EQ(list.Next(At(5)), At(7));
    EXPECT_EQ(list.Next(At(7)), nullptr);
    EXPECT_EQ(Walk(list), (std::vector<CInstance*>{At(0), At(1), At(4), At(5), At(7)}));
    EXPECT_FALSE(list.Remove(At(3)));
    EXPECT_EQ(list.Count(), 5);
}

// Long lists are walked with the instances ahead read into the cache: nodes
// removed and recycled ahead of the walk change nothing it hands out.
TEST(RoomInstanceListLongWalk, FollowsRemovalsAndRecycledNodesAheadOfIt)
{
    constexpr int32_t kCount = 3000;
    constexpr int32_t kAt = 100;
    std::vector<std::unique_ptr<CInstance>> instances;
    for (int32_t i = 0; i < kCount + 20; ++i)
        instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, 100000 + i, 0, false));
    RoomInstanceList list;
    for (int32_t i = 0; i < kCount; ++i)
        list.Append(instances[i].get());
    std::vector<CInstance*> walked;
    for (CInstance* i = list.Head(); i != nullptr; i = list.Next(i)) {
        walked.push_back(i);
        if (walked.size() != kAt)
            continue;
        // The 20 instances from 10 on go, their nodes taken by 20 new ones at the end.
        for (int32_t k = kAt + 10; k < kAt + 30; ++k)
            EXPECT_TRUE(list.Remove(instances[k].get()));
        for (int32_t k = kCount; k < kCount + 20; ++k)
            list.Append(instances[k].get());
    }
    std::vector<CInstance*> expected;
    for (int32_t i = 0; i < kCount + 20; ++i)
        if (i < kAt + 10 || i >= kAt + 30)
            expected.push_back(instances[i].get());
    EXPECT_EQ(walked, expected);
    for (const auto& instance : instances)
        GC_RemoveFromRootContainer(instance.get());
}
} // namespace
