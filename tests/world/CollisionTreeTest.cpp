/*
 * Checks the R-tree on its own and then the upkeep of the collision tree built on it. The first
 * tests fill a tree of integers with nodes of two to six branches, and compare its answers with a
 * linear scan or walk its nodes. The fixture tests make, move, flag and remove instances through
 * the world's functions and search the global tree directly. A move reaches that tree only when
 * the dirty instances are flushed, so those tests run as change, flush, search. The global tree
 * and the current room are shared state, and the test that swaps the room puts it back.
 */
#include "runtime/objects/CInstance.h"
#include "tests/world/TestCollisionWorld.h"
#include "world/instances/InstanceMotion.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/RTree.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace
{
using IntTree = RTree<int32_t, float, float, 6, 2>;

struct Box
{
    // Index 0 is x and index 1 is y, the layout the tree's calls take.
    float min[2];
    float max[2];
};

// Closed boxes: the strict comparisons let a box ending at 5 overlap one starting at 5. The scan
// must agree with the tree on this, or touching boxes would show up as false differences.
bool Overlaps(const Box& a, const Box& b)
{
    return !(a.min[0] > b.max[0] || b.min[0] > a.max[0] || a.min[1] > b.max[1] || b.min[1] > a.max[1]);
}

// The context must be a vector of int32_t. Returning true keeps the search going, so every match
// is gathered.
bool Collect(int32_t id, void* context)
{
    static_cast<std::vector<int32_t>*>(context)->push_back(id);
    return true;
}

// Sorted, because the order of visits depends on how the nodes happened to split. The count the
// search returns is checked against the number of callbacks on the way.
std::vector<int32_t> Query(const IntTree& tree, const Box& q)
{
    std::vector<int32_t> found;
    const int32_t count = tree.Search(q.min, q.max, Collect, &found);
    EXPECT_EQ(count, static_cast<int32_t>(found.size()));
    std::sort(found.begin(), found.end());
    return found;
}

// The four draws come in a fixed order, since a braced list is evaluated left to right. The far
// corner may pass the world's edge: with world 1000 and maxSize 40 it can come near 1040.
Box RandomBox(std::mt19937& rng, float world, float maxSize)
{
    std::uniform_real_distribution<float> pos(0.0f, world);
    std::uniform_real_distribution<float> size(0.0f, maxSize);
    const float x = pos(rng);
    const float y = pos(rng);
    return Box{{x, y}, {x + size(rng), y + size(rng)}};
}

// Every branch rectangle of an inner node covers its child exactly, levels
// step down by one and no node below the root has fewer than 2 branches.
int32_t CheckNode(const IntTree& tree, const IntTree::Node* node, bool isRoot)
{
    // The root is exempt: a small or freshly emptied tree may hold fewer than two entries there.
    if (!isRoot)
    {
        EXPECT_GE(node->count, 2);
    }
    EXPECT_LE(node->count, 6);
    if (node->IsLeaf())
        return node->count;
    int32_t entries = 0;
    for (int32_t i = 0; i < node->count; ++i)
    {
        const IntTree::Branch& b = node->branches[i];
        EXPECT_EQ(b.child->level, node->level - 1);
        // Compared exactly, so a rectangle left too large after a removal fails just as one too
        // small does.
        const IntTree::Rect cover = tree.NodeCover(b.child);
        EXPECT_EQ(cover.min[0], b.rect.min[0]);
        EXPECT_EQ(cover.min[1], b.rect.min[1]);
        EXPECT_EQ(cover.max[0], b.rect.max[0]);
        EXPECT_EQ(cover.max[1], b.rect.max[1]);
        entries += CheckNode(tree, b.child, false);
    }
    return entries;
}
} // namespace

// An id is an index into boxes and is never reused. Removed ids keep their last box, so later
// rounds can also try to remove an entry that is already gone.
TEST(RTreeTest, AnswersLikeABruteForceScanThroughInsertsMovesAndRemovals)
{
    std::mt19937 rng(12345);
    IntTree tree(64);
    std::vector<Box> boxes;
    std::vector<bool> live;
    std::uniform_int_distribution<int> action(0, 9);
    for (int round = 0; round < 20000; ++round)
    {
        // Of the ten values, 0 to 4 insert, 5 to 7 move and 8 or 9 remove; while there are no
        // boxes, any value inserts.
        const int a = action(rng);
        if (a < 5 || boxes.empty())
        {
            boxes.push_back(RandomBox(rng, 1000.0f, 40.0f));
            live.push_back(true);
            tree.Insert(boxes.back().min, boxes.back().max, static_cast<int32_t>(boxes.size() - 1));
            continue;
        }
        const auto id = static_cast<int32_t>(std::uniform_int_distribution<size_t>(0, boxes.size() - 1)(rng));
        // A copy, taken before a move overwrites the box: the entry has to be removed under the
        // rectangle it was inserted with.
        const IntTree::Rect old{{boxes[id].min[0], boxes[id].min[1]}, {boxes[id].max[0], boxes[id].max[1]}};
        if (!live[id])
        {
            EXPECT_FALSE(tree.Remove(old, id));
            continue;
        }
        // Stops the test on failure, since a move would otherwise insert the same id a second time
        // and blur every later result.
        ASSERT_TRUE(tree.Remove(old, id));
        if (a < 8)
        {
            boxes[id] = RandomBox(rng, 1000.0f, 40.0f);
            tree.Insert(boxes[id].min, boxes[id].max, id);
        }
        else
            live[id] = false;
    }
    // About half of the 20000 rounds insert and at most about a fifth remove, so some 6000 entries
    // should remain; the bound makes sure the checks below run on a deep tree.
    const auto liveCount = static_cast<int32_t>(std::count(live.begin(), live.end(), true));
    ASSERT_GT(liveCount, 2000);
    EXPECT_EQ(CheckNode(tree, tree.Root(), true), liveCount);
    for (int q = 0; q < 500; ++q)
    {
        const Box query = RandomBox(rng, 1000.0f, 150.0f);
        std::vector<int32_t> expected;
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // Ids are gathered in ascending order, which matches the sorted result of Query.
            if (live[i] && Overlaps(boxes[i], query))
                expected.push_back(static_cast<int32_t>(i));
        }
        ASSERT_EQ(Query(tree, query), expected) << "query " << q;
    }
}

TEST(RTreeTest, SeventhEntrySplitsTheRootByTheQuadraticRule)
{
    IntTree tree;
    // Five close boxes and two far ones: the far pair and the first box are
    // the seeds; the near boxes fill group 0 up to 5, the rest go to group 1.
    const float xs[7] = {0, 1, 2, 3, 4, 100, 101};
    for (int32_t i = 0; i < 7; ++i)
    {
        const float min[2] = {xs[i], 0.0f};
        const float max[2] = {xs[i] + 0.5f, 1.0f};
        tree.Insert(min, max, i);
        // Six entries fit in the root leaf; the seventh, i = 6, forces the split and raises the
        // root to level 1.
        EXPECT_EQ(tree.Root()->level, i < 6 ? 0 : 1);
    }
    const IntTree::Node* root = tree.Root();
    ASSERT_EQ(root->count, 2);
    const IntTree::Node* kept = root->branches[0].child;
    const IntTree::Node* sibling = root->branches[1].child;
    ASSERT_EQ(kept->count, 5);
    ASSERT_EQ(sibling->count, 2);
    // Order is checked too: the near group is the root's first branch, and its entries stand in
    // the order of insertion.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(kept->branches[i].data, i);
    EXPECT_EQ(sibling->branches[0].data, 5);
    EXPECT_EQ(sibling->branches[1].data, 6);
    EXPECT_EQ(root->branches[1].rect.min[0], 100.0f);
    // The last box starts at 101 and is half a unit wide, so the cover must end at 101.5.
    EXPECT_EQ(root->branches[1].rect.max[0], 101.5f);
}

TEST(RTreeTest, TouchingEdgesOverlapAndTheCallbackCanStop)
{
    IntTree tree;
    for (int32_t i = 0; i < 3; ++i)
    {
        const float min[2] = {10.0f * static_cast<float>(i), 0.0f};
        const float max[2] = {10.0f * static_cast<float>(i) + 5.0f, 5.0f};
        tree.Insert(min, max, i);
    }
    // The boxes span x 0 to 5, 10 to 15 and 20 to 25. This query shares only the corner (5, 5)
    // with the first; the next one lies wholly in the gap.
    EXPECT_EQ(Query(tree, Box{{5.0f, 5.0f}, {6.0f, 6.0f}}), std::vector<int32_t>{0});
    EXPECT_TRUE(Query(tree, Box{{5.1f, 0.0f}, {9.9f, 5.0f}}).empty());
    int32_t visits = 0;
    const float min[2] = {0.0f, 0.0f};
    const float max[2] = {100.0f, 100.0f};
    // The callback returns true at the first visit and false at the second, so the third match is
    // never visited.
    tree.Search(min, max, [](int32_t, void* c) { return ++*static_cast<int32_t*>(c) < 2; }, &visits);
    EXPECT_EQ(visits, 2);
    // Without a callback the search still counts the matches.
    EXPECT_EQ(tree.Search(min, max, nullptr, nullptr), 3);
}

TEST(RTreeTest, UnderfullLeavesAreReinsertedAndASingleChildRootIsReplaced)
{
    IntTree tree;
    Box boxes[7];
    for (int32_t i = 0; i < 7; ++i)
    {
        boxes[i] = Box{{static_cast<float>(i * 20), 0.0f}, {static_cast<float>(i * 20 + 5), 5.0f}};
        tree.Insert(boxes[i].min, boxes[i].max, i);
    }
    // The tree must have two levels first, or the removals could not show the root collapsing.
    ASSERT_EQ(tree.Root()->level, 1);
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(tree.Remove(IntTree::Rect{{boxes[i].min[0], 0}, {boxes[i].max[0], 5}}, i));
    // Two entries left: whichever leaf fell under 2 was dissolved and the
    // root collapsed to a single leaf.
    EXPECT_EQ(tree.Root()->level, 0);
    EXPECT_EQ(tree.Root()->count, 2);
    EXPECT_EQ(Query(tree, Box{{0, 0}, {1000, 10}}), (std::vector<int32_t>{5, 6}));
}

// Under a rectangle that no branch covers the entry is not found and stays;
// the search of every branch finds it, once.
TEST(RTreeTest, ARemovalUnderAnotherRectangleMissesAndTheSearchOfEveryBranchFindsTheEntry)
{
    IntTree tree;
    for (int32_t i = 0; i < 40; ++i) {
        const Box box{{static_cast<float>(i * 20), 0.0f}, {static_cast<float>(i * 20 + 5), 5.0f}};
        tree.Insert(box.min, box.max, i);
    }
    // In a single leaf there would be no branch rectangle to rule the entry out.
    ASSERT_GT(tree.Root()->level, 0);
    const IntTree::Rect elsewhere{{5000, 5000}, {5005, 5005}};
    EXPECT_FALSE(tree.Remove(elsewhere, 7));
    // Entry 7 starts at 7 * 20 = 140, and its neighbours end at 125 and start at 160, so the query
    // can match it alone.
    EXPECT_EQ(Query(tree, Box{{140, 0}, {145, 5}}), std::vector<int32_t>{7});
    EXPECT_TRUE(tree.RemoveAnywhere(7));
    EXPECT_FALSE(tree.RemoveAnywhere(7));
    EXPECT_TRUE(Query(tree, Box{{140, 0}, {145, 5}}).empty());
    EXPECT_EQ(CheckNode(tree, tree.Root(), true), 39);
}

namespace
{
// Object 0 has collision events (its instances keep tree entries); object
// 1 is plain.
class CollisionTreeUpkeepTest : public ::testing::Test
{
protected:
    // The world member is constructed before SetUp runs, so object 0 exists here, and the flag is
    // in place before a test makes its first instance.
    void SetUp() override { Object_Find(0)->m_flags |= OBJECT_HAS_COLLISION_EVENTS; }

    CInstance* Make(int32_t object, float x, float y) { return world.Make(object, x, y); }

    // Searches the tree as it stands, without flushing, so pending moves stay visible as such.
    // Results come in the tree's own order; tests compare the whole list only where one instance
    // is expected.
    static std::vector<CInstance*> Find(float x0, float y0, float x1, float y1)
    {
        std::vector<CInstance*> found;
        const float min[2] = {x0, y0};
        const float max[2] = {x1, y1};
        g_pCollisionTree->Search(
            min, max,
            [](CInstance* i, void* c)
            {
                static_cast<std::vector<CInstance*>*>(c)->push_back(i);
                return true;
            },
            &found);
        return found;
    }

    TestCollisionWorld world{2};
};
} // namespace

TEST_F(CollisionTreeUpkeepTest, OnlyRelevantInstancesEnterAndMovesWaitForTheFlush)
{
    CInstance* a = Make(0, 0, 0);
    CInstance* plain = Make(1, 0, 0);
    EXPECT_EQ(Find(0, 0, 5, 5), std::vector<CInstance*>{a});
    EXPECT_EQ(plain->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);

    Instance_SetPosition(a, 100, 100);
    EXPECT_EQ(Find(0, 0, 5, 5), std::vector<CInstance*>{a});
    EXPECT_TRUE(Find(100, 100, 105, 105).empty());
    CollisionTree_FlushDirty();
    EXPECT_TRUE(Find(0, 0, 5, 5).empty());
    EXPECT_EQ(Find(100, 100, 105, 105), std::vector<CInstance*>{a});

    // Solid makes a plain instance relevant.
    plain->m_instanceFlags |= INSTANCE_SOLID;
    // The flag was written directly, so the instance has to be marked by hand for the flush to
    // consider it.
    Instance_MarkCollisionDirty(plain);
    CollisionTree_FlushDirty();
    EXPECT_EQ(Find(0, 0, 5, 5), std::vector<CInstance*>{plain});
}

TEST_F(CollisionTreeUpkeepTest, RemovalAfterAnUnflushedBoxChangeFindsTheEntryWhereItWasInserted)
{
    CInstance* a = Make(0, 0, 0);
    Make(0, 50, 50);
    a->m_bboxLeft = 500.0f; // the box no longer matches the entry
    a->m_bboxRight = 510.0f;
    CollisionTree_RemoveInstance(a);
    EXPECT_EQ(a->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
    // The search area covers both the old place and the changed box, so the one hit left must be
    // the other instance.
    EXPECT_EQ(Find(-1000, -1000, 1000, 1000).size(), 1u);
    EXPECT_FALSE(InstanceLink_IsListed(&a->m_links[INSTANCE_LINK_COLLISION_EVENTS]));
}

// A kept rectangle gone stale is a fault of the upkeep: debug builds stop at
// it, others take the entry out wherever it stands, so that the tree keeps
// no pointer to the instance.
TEST_F(CollisionTreeUpkeepTest, AnEntryOutsideItsKeptRectangleLeavesTheTreeWithTheInstance)
{
    for (int32_t i = 0; i < 30; ++i)
        Make(0, static_cast<float>(i * 40), 0);
    CInstance* a = Make(0, 600, 600);
    // Inner nodes are needed for the stale rectangle to lead the removal past the entry.
    ASSERT_GT(g_pCollisionTree->Root()->level, 0);
    float* kept = a->m_collisionTreeRect;
    [[maybe_unused]] const float entered[4] = {kept[0], kept[1], kept[2], kept[3]};
    const float stale[4] = {-900, -900, -890, -890};
    std::copy(stale, stale + 4, kept);
    // In debug builds the statement runs in a child process that must die with this message; with
    // NDEBUG it runs here, and its effects are checked below.
    EXPECT_DEBUG_DEATH(CollisionTree_RemoveInstance(a), "outside its kept rectangle");
#ifdef NDEBUG
    EXPECT_EQ(a->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
    const std::vector<CInstance*> all = Find(-1000, -1000, 2000, 2000);
    EXPECT_EQ(all.size(), 30u);
    EXPECT_EQ(std::count(all.begin(), all.end(), a), 0);
#else
    std::copy(entered, entered + 4, kept); // the entry stayed in this process
#endif
}

// After a reset the entry is gone with the old tree: the removal finds
// nothing and changes nothing else.
TEST_F(CollisionTreeUpkeepTest, RemovalAfterAResetLeavesTheNewTreeAsItWas)
{
    CInstance* a = Make(0, 0, 0);
    CollisionTree_Reset();
    // Placed where the first instance was, so a removal that matched by rectangle alone would take
    // out the wrong entry.
    CInstance* b = Make(0, 0, 0);
    CollisionTree_RemoveInstance(a);
    EXPECT_EQ(a->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
    EXPECT_EQ(Find(0, 0, 5, 5), std::vector<CInstance*>{b});
}

TEST_F(CollisionTreeUpkeepTest, AfterResetAFlaggedInstanceIsEnteredAgainByItsNextUpdate)
{
    CInstance* a = Make(0, 0, 0);
    CollisionTree_Reset();
    // The flag outlives the reset, so on its own it does not prove that the tree holds an entry.
    EXPECT_NE(a->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
    EXPECT_TRUE(Find(0, 0, 5, 5).empty());
    Instance_SetPosition(a, 1, 1);
    CollisionTree_FlushDirty();
    EXPECT_EQ(Find(0, 0, 5, 5), std::vector<CInstance*>{a});
}

TEST_F(CollisionTreeUpkeepTest, RebuildEntersTheRoomsRelevantInstances)
{
    CInstance* a = Make(0, 0, 0);
    CInstance* b = Make(1, 0, 0);
    CRoom room;
    room.m_active.Append(a);
    room.m_active.Append(b);
    CRoom* previous = Run_CurrentRoom;
    Run_CurrentRoom = &room;
    // Set by hand so that the rebuild has something to clear; the second instance must then stay
    // out of the tree.
    Object_Find(1)->m_flags |= OBJECT_COLLISION_QUERIED;
    CollisionTree_Rebuild(true);
    // The room is a local, so the global must not keep pointing at it after the test.
    Run_CurrentRoom = previous;
    EXPECT_EQ(Object_Find(1)->m_flags & OBJECT_COLLISION_QUERIED, 0u);
    EXPECT_EQ(Find(0, 0, 5, 5), std::vector<CInstance*>{a});
    EXPECT_TRUE(InstanceLink_IsListed(&a->m_links[INSTANCE_LINK_DIRTY_BOX]));
    EXPECT_FALSE(InstanceLink_IsListed(&b->m_links[INSTANCE_LINK_DIRTY_BOX]));
    // The instances belong to the fixture's world and outlive this room, so they are unlinked
    // before its lists go away.
    room.m_active.Remove(a);
    room.m_active.Remove(b);
}
