/*
 * Checks the hash table's chains: the order in which entries are visited, lookup and deletion
 * among entries sharing a bucket, and who frees the payloads when the table is emptied.
 */
#include "base/containers/CHash.h"

#include <vector>

#include <gtest/gtest.h>

TEST(CHash, BucketsKeepInsertionOrderAndIterateInBucketOrder)
{
    CHash<int> table(4);
    int values[6] = {0, 1, 2, 3, 4, 5};
    // Hashes 5, 1, 9 share bucket 1; 2 goes to bucket 2; 8 to bucket 0.
    table.Insert(5, &values[0]);
    table.Insert(1, &values[1]);
    table.Insert(2, &values[2]);
    table.Insert(9, &values[3]);
    table.Insert(8, &values[4]);
    EXPECT_EQ(table.Count(), 5);
    std::vector<int> order;
    table.ForEach([&](int* v) { order.push_back(*v); });
    // Bucket 0 holds 4, bucket 1 holds 0, 1, 3 and bucket 2 holds 2.
    EXPECT_EQ(order, (std::vector<int>{4, 0, 1, 3, 2}));

    EXPECT_EQ(table.FindById(9), &values[3]);
    // 13 falls in bucket 1 too, so lookup must compare the whole hash.
    EXPECT_EQ(table.FindById(13), nullptr);
    EXPECT_TRUE(table.Delete(1, &values[1]));
    EXPECT_FALSE(table.Delete(1, &values[1]));
    EXPECT_EQ(table.FindById(9), &values[3]);
    order.clear();
    table.ForEach([&](int* v) { order.push_back(*v); });
    EXPECT_EQ(order, (std::vector<int>{4, 0, 3, 2}));
    // Duplicates are not checked: the first node of a hash wins a lookup.
    table.Insert(9, &values[5]);
    EXPECT_EQ(table.FindById(9), &values[3]);
}

TEST(CHash, DeleteAllFreesPayloadsOnlyInModeTwo)
{
    CHash<int> table(8);
    int kept = 7;
    // This payload is on the stack, so mode 0 must leave it alone.
    table.Insert(3, &kept);
    table.DeleteAll(0);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.FindById(3), nullptr);
    EXPECT_EQ(kept, 7);

    for (int i = 0; i < 20; ++i)
    {
        // Mode 2 frees the payloads, so they must come from MemoryManager.
        auto* block = static_cast<int*>(MemoryManager::Alloc(sizeof(int), __FILE__, __LINE__, true));
        *block = i;
        table.Insert(i, block);
    }
    table.DeleteAll(2); // the sanitizer build reports any block left behind
    EXPECT_EQ(table.Count(), 0);
    // The mask is the highest bucket index, hence the inclusive bound.
    for (int32_t b = 0; b <= table.Mask(); ++b)
    {
        EXPECT_EQ(table.BucketAt(b).head, nullptr);
        EXPECT_EQ(table.BucketAt(b).tail, nullptr);
    }
}
