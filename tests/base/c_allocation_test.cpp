/*
 * Checks the C-style allocation functions: duplicating text, zeroed arrays and resizing, with
 * their results released through MemoryManager::Free.
 */
#include "base/memory/CAllocation.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/memory/MemoryManager.h"

TEST(MemoryManagerCFunctions, FollowTheCContracts)
{
    char* copy = MemoryManager_StrDup("brawl");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "brawl");
    EXPECT_EQ(MemoryManager_StrDup(nullptr), nullptr);

    auto* zeros = static_cast<uint32_t*>(MemoryManager_Calloc(50, sizeof(uint32_t)));
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(zeros[i], 0u) << i;
    // The product of count and size does not fit in size_t, so the call must refuse it instead of
    // allocating a wrapped size.
    EXPECT_EQ(MemoryManager_Calloc(SIZE_MAX / 2, 4), nullptr);

    copy = static_cast<char*>(MemoryManager_Realloc(copy, 100));
    EXPECT_STREQ(copy, "brawl");
    MemoryManager::Free(copy);
    MemoryManager::Free(zeros);
    MemoryManager::Free(MemoryManager_Malloc(33));
}
