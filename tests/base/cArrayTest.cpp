/*
 * Checks who releases the elements when an array shrinks, clears a slot, is cleared or is
 * destroyed. The owning arrays delete or free what they drop, the plain array leaves its elements
 * alone, and the memory array releases blocks only when its length goes to zero. Deletions are
 * observed through Tracked, whose destructor adds its id to a list shared by all tests, so a test
 * empties that list before it counts.
 */
#include "base/containers/cArray.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Tracked
{
    static inline std::vector<int> deleted;
    explicit Tracked(int i) : id(i) {}
    ~Tracked() { deleted.push_back(id); }
    int id;
};

// Makes the slots first and then stores new objects whose ids equal their indexes. Nothing here
// deletes them, so the array passed in has to own its elements.
template <typename Array>
void Fill(Array& array, int count)
{
    array.SetLength(static_cast<uint64_t>(count));
    for (int i = 0; i < count; ++i)
        array[static_cast<uint64_t>(i)] = new Tracked(i);
}

TEST(cArray, OwningSetLengthDeletesExactlyTheDroppedElements)
{
    Tracked::deleted.clear();
    cOwningArrayDelete<Tracked*> array;
    Fill(array, 5);

    // Elements are deleted in rising index order, so going from 5 to 3 records 3 and then 4.
    array.SetLength(3);
    EXPECT_EQ(Tracked::deleted, (std::vector<int>{3, 4}));
    EXPECT_EQ(array.Length(), 3u);

    // Growing keeps the three old pointers, sets the new slots to null and deletes nothing.
    array.SetLength(6);
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(array[i]->id, static_cast<int>(i));
    for (uint64_t i = 3; i < 6; ++i)
        EXPECT_EQ(array[i], nullptr);
    EXPECT_EQ(Tracked::deleted.size(), 2u);

    array.SetLength(0);
    // The list still begins with the 3 and 4 of the first shrink; this call added 0, 1 and 2.
    EXPECT_EQ(Tracked::deleted, (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(array.Length(), 0u);
    EXPECT_EQ(array.Items(), nullptr);
}

struct ClearSlotCase
{
    int length;
    uint64_t index;
    // The expected return of ClearSlot: true when the index is below the length, even if the slot
    // holds null.
    bool cleared;
    friend std::ostream& operator<<(std::ostream& os, const ClearSlotCase& c)
    {
        return os << "length " << c.length << " index " << c.index;
    }
};

class cArrayClearSlot : public ::testing::TestWithParam<ClearSlotCase> {};

TEST_P(cArrayClearSlot, OwningAndPlainArrays)
{
    const ClearSlotCase c = GetParam();
    Tracked::deleted.clear();
    {
        cOwningArrayDelete<Tracked*> owning;
        Fill(owning, c.length);
        EXPECT_EQ(owning.ClearSlot(c.index), c.cleared);
        EXPECT_EQ(Tracked::deleted.size(), c.cleared ? 1u : 0u);
        if (c.cleared) {
            EXPECT_EQ(owning[c.index], nullptr);
        }
    }
    // A cleared slot is not deleted a second time: with length 3, one deletion by ClearSlot and
    // two by the destructor make 3.
    EXPECT_EQ(Tracked::deleted.size(), static_cast<size_t>(c.length)); // the rest on destruction

    // All slots of the plain array point at this one local object, so a delete by the array would
    // be invalid as well as recorded.
    Tracked kept(99);
    cArray<Tracked*> plain;
    plain.SetLength(static_cast<uint64_t>(c.length));
    for (uint64_t i = 0; i < plain.Length(); ++i)
        plain[i] = &kept;
    // Removes the owning array's entries, so that an id found below could only come from the plain
    // array.
    Tracked::deleted.clear();
    EXPECT_EQ(plain.ClearSlot(c.index), c.cleared);
    plain.Clear();
    EXPECT_TRUE(Tracked::deleted.empty());
    EXPECT_EQ(plain.Length(), 0u);
    EXPECT_EQ(plain.Items(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, cArrayClearSlot,
                         ::testing::Values(ClearSlotCase{3, 0, true}, ClearSlotCase{3, 2, true},
                                           ClearSlotCase{3, 3, false}, ClearSlotCase{0, 0, false}));

TEST(cArray, OwningClearDeletesEveryElementAndSkipsEmptySlots)
{
    Tracked::deleted.clear();
    cOwningArrayDelete<Tracked*> array;
    Fill(array, 4);
    array.ClearSlot(1);
    array.Clear();
    // Slot 1 was deleted by ClearSlot, so its id comes first, and Clear then passes over the null
    // it left. A second Clear finds nothing to delete.
    EXPECT_EQ(Tracked::deleted, (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(array.Length(), 0u);
    array.Clear();
    EXPECT_EQ(Tracked::deleted.size(), 4u);
}

TEST(cArray, OwningFreeReleasesMemoryManagedTexts)
{
    // Leaked texts would show under the sanitizer build.
    cOwningArrayFree<char*> texts;
    texts.SetLength(3);
    // The third slot stays null, so the later shrink to 1 drops one text and one empty slot.
    for (uint64_t i = 0; i < 2; ++i)
        texts[i] = static_cast<char*>(MemoryManager::Alloc(16, __FILE__, __LINE__, true));
    EXPECT_TRUE(texts.ClearSlot(0));
    EXPECT_EQ(texts[0], nullptr);
    texts.SetLength(1);
    EXPECT_TRUE(texts.ClearSlot(0)); // an empty slot is still a slot
}

TEST(cArray, MemoryArrayGrowsWithEmptySlotsAndShrinksWithoutFreeing)
{
    cARRAY_MEMORY<char*> array;
    array.SetLength(2);
    EXPECT_EQ(array[0], nullptr);
    EXPECT_EQ(array[1], nullptr);
    char* kept = static_cast<char*>(MemoryManager::Alloc(32, __FILE__, __LINE__, true));
    array[1] = kept;

    array.SetLength(5);
    EXPECT_EQ(array[1], kept);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(array[i], nullptr);

    array.SetLength(1); // drops slot 1 but not its text
    // Writes the last of the 32 bytes, which the sanitizer build would report if the shrink had
    // freed the text. The test therefore has to free it itself.
    kept[31] = 'x';
    EXPECT_EQ(array.Length(), 1);
    MemoryManager::Free(kept);
    array.SetLength(0);
}

TEST(cArray, MemoryArrayClearFreesOnlyMemoryManagerBlocks)
{
    // Room before the foreign pointer so the memory manager can look for a
    // header there and find none.
    static char foreign[128];
    // Larger than any pool size, so a heap block whether or not pools are on.
    char* managed = static_cast<char*>(MemoryManager::Alloc(1000, __FILE__, __LINE__, true));
    ASSERT_TRUE(MemoryManager::IsAllocated(managed));
    ASSERT_FALSE(MemoryManager::IsAllocated(foreign + 64));

    cARRAY_MEMORY<char*> array;
    array.SetLength(3);
    array[0] = managed;
    array[2] = foreign + 64;
    // Unlike a shrink to 1, a length of zero releases the elements. It meets a managed block, a
    // null and a foreign pointer, and must hand back just the first.
    array.SetLength(0);
    EXPECT_EQ(array.Length(), 0);
    EXPECT_EQ(array.m_pItems, nullptr);
    foreign[64] = 'y'; // still ours
}

} // namespace
