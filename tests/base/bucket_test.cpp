#include "base/memory/Bucket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/memory/MemoryManager.h"

namespace
{
// Pools never return their blocks, so every test pool is a static object
// of its own (its blocks stay reachable for the leak checker).
using SmallPool = CBucket<8, 131072, false>;
using PagePool = CBucket<16384, 262144, false>;
using CellPool = CBucket<16, 4096, false>;

uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}
} // namespace

TEST(CBucket, FirstAllocationCarvesOneBlockFromTheTop)
{
    static SmallPool pool;
    pool.Init();
    void* first = pool.Allocate(false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.FreeCount(), SmallPool::kElementsPerBlock - 1);
    EXPECT_EQ(pool.FreeCount(), 16382);
    EXPECT_EQ(pool.UsedCount(), 1);
    void* second = pool.Allocate(false);
    EXPECT_EQ(Address(second), Address(first) - 8);
    EXPECT_EQ(pool.GetElementSize(), 8);
    EXPECT_EQ(pool.FreeBytes(), int64_t(pool.FreeCount()) * 8);
}

TEST(CBucket, FreedElementComesBackFirst)
{
    static CellPool pool;
    pool.Init();
    void* a = pool.Allocate(false);
    void* b = pool.Allocate(false);
    EXPECT_TRUE(pool.FreeElement(a));
    EXPECT_TRUE(pool.FreeElement(b));
    EXPECT_EQ(pool.Allocate(false), b);
    EXPECT_EQ(pool.Allocate(false), a);
    EXPECT_EQ(pool.UsedCount(), 2);
}

TEST(CBucket, PageElementsAreAlignedAndFifteenPerBlock)
{
    static PagePool pool;
    pool.Init();
    std::vector<void*> elements;
    for (int i = 0; i < 15; ++i)
    {
        elements.push_back(pool.Allocate(false));
        EXPECT_EQ(Address(elements.back()) % 16384, 0u) << i;
    }
    EXPECT_EQ(pool.FreeCount(), 0);
    elements.push_back(pool.Allocate(false)); // a second block
    EXPECT_EQ(pool.FreeCount(), 14);
    EXPECT_EQ(Address(elements.back()) % 16384, 0u);
    for (void* element : elements)
        EXPECT_TRUE(pool.FreeElement(element));
    EXPECT_EQ(pool.UsedCount(), 0);
    EXPECT_EQ(pool.FreeCount(), 30);
}

TEST(CBucket, UnregisteredPoolRefusesForeignElements)
{
    static CellPool pool;
    pool.Init();
    void* own = pool.Allocate(false);
    const int32_t used = pool.UsedCount();
    const int32_t free = pool.FreeCount();
    alignas(16) static uint8_t elsewhere[16];
    EXPECT_FALSE(pool.FreeElement(elsewhere));
    void* heap = MemoryManager::Alloc(16, __FILE__, __LINE__, false);
    EXPECT_FALSE(pool.FreeElement(heap));
    EXPECT_EQ(pool.UsedCount(), used);
    EXPECT_EQ(pool.FreeCount(), free);
    EXPECT_TRUE(pool.FreeElement(own));
    MemoryManager::Free(heap);
}

TEST(CBucket, ClearZeroesTheWholeElement)
{
    static CBucket<64, 4096, false> pool;
    pool.Init();
    auto* element = static_cast<uint8_t*>(pool.Allocate(false));
    // A fresh element holds the block's 0x78 fill past its free-list link.
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ(element[i], 0x78) << i;
    std::memset(element, 0xC3, 64);
    pool.FreeElement(element);
    auto* again = static_cast<uint8_t*>(pool.Allocate(true));
    ASSERT_EQ(again, element);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(again[i], 0) << i;
}

TEST(CBucket, RegisteredPoolElementsGoBackThroughTheMemoryManager)
{
    // Registered pool blocks are at least 128 KiB, as the manager's page map
    // expects of them: smaller ones can crowd a page with other pools' blocks.
    static CBucket<32, 131072, true> pool;
    pool.Init();
    void* element = pool.Allocate(false);
    const int32_t free = pool.FreeCount();
    // Setting the manager's own pools up keeps the blocks registered before.
    MemoryManager::EnablePools();
    MemoryManager::Free(MemoryManager::Alloc(8, __FILE__, __LINE__, false));
    // The block is registered with the manager, so Free finds its pool.
    EXPECT_FALSE(MemoryManager::IsAllocated(element));
    MemoryManager::Free(element);
    EXPECT_EQ(pool.FreeCount(), free + 1);
    EXPECT_EQ(pool.UsedCount(), 0);
    void* another = pool.Allocate(false);
    EXPECT_EQ(MemoryManager::ReAlloc(another, 32, __FILE__, __LINE__), another);
    MemoryManager::Free(another);
}

TEST(CBucket, CheckFreeListCountsSoundElements)
{
    static CellPool pool;
    pool.Init();
    pool.FreeElement(pool.Allocate(false));
    const int32_t before = g_BucketCheckedElements;
    pool.CheckFreeList();
    EXPECT_EQ(g_BucketCheckedElements - before, pool.FreeCount());
    EXPECT_EQ(g_BucketFaultFlag, 0);
}

namespace
{
void CheckPoolWithStrayElement()
{
    static CBucket<16, 131072, true> pool;
    pool.Init();
    alignas(16) static uint8_t stray[16];
    pool.FreeElement(stray); // registered pools take what the manager hands them
    pool.CheckFreeList();
}
} // namespace

TEST(CBucketDeathTest, CorruptFreeListStopsTheProcess)
{
    EXPECT_DEATH(CheckPoolWithStrayElement(), "outside the pool");
}
