/*
 * Exercises the nine-slice settings object on its own and as attached to a sprite. The fixture
 * calls the static property getters and setters directly and turns a raised script error into a
 * string, so empty text stands for success. A table of cases covers writes to the five tile modes,
 * another test goes through the accessors on the prototype, and the last one runs the collector to
 * see what keeps the settings alive. Looking up a property by name needs the global variable map,
 * which the fixture creates when it is absent.
 */
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteGCProxy.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_Thread.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/PropertyObject.h"
#include "runtime/objects/ScriptFunction.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/CollectorKeeper.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
class NineSlice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The map is global and outlives a single test, so it is created only when no earlier code
        // has done so.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
    }

    // Reads a property the way a script does: through the class prototype.
    static double Read(CNineSliceData& n, const char* name)
    {
        // The slot is dereferenced unchecked and read as a real, so the name must be an existing
        // numeric property; "tilemode" yields an array and is read separately.
        return n.GetVarSlot(Code_Variable_Find_Slot_From_Name(name))->real;
    }

    static std::array<int32_t, 5> Modes(const CNineSliceData& n)
    {
        // Copied into a std::array so that one comparison covers all five modes.
        return {n.tileModes[0], n.tileModes[1], n.tileModes[2], n.tileModes[3], n.tileModes[4]};
    }

    static std::string Set(TSLBuiltinFunction setter, CNineSliceData& n, std::initializer_list<TestValue> args)
    {
        // The setter wants its arguments as one contiguous block of RValue, so they are unwrapped
        // first. Their number matters: one argument is the new value, a second one is an index.
        RValue out = {};
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(*a.get());
        return ReportedError([&] { setter(out, &n, &n, static_cast<int>(raw.size()), raw.data()); });
    }

    static std::string Get(TSLBuiltinFunction getter, CNineSliceData& n, TestValue* index, TestValue& out)
    {
        // A null index makes a call with no arguments, which reads the whole property; otherwise
        // the single argument is the index. The result lands in the caller's TestValue.
        return ReportedError([&] { getter(out.v, &n, &n, index != nullptr ? 1 : 0, index != nullptr ? index->get() : nullptr); });
    }

    TestObjects objects;
};

TEST_F(NineSlice, IsAStructOfItsClassWithSixProperties)
{
    auto* n = new CNineSliceData();
    EXPECT_STREQ(n->m_pClassName, "NineSlice");
    ASSERT_NE(n->m_pPrototype, nullptr);
    EXPECT_STREQ(n->m_pPrototype->m_pClassName, "NineSlicePrototype");
    EXPECT_EQ(n->m_objectKind, OBJECT_KIND_NINESLICE);
    EXPECT_TRUE(n->changed) << "a new object has no drawing cache yet";
    // The order is left, top, right, bottom, enabled, then the five tile modes. Tile mode 3 is
    // therefore values[8], the 4 that is expected from the array below.
    const int32_t values[10] = {4, 5, 6, 7, 1, 1, 2, 3, 4, 0};
    n->SetValues(values);
    EXPECT_EQ(Read(*n, "left"), 4);
    EXPECT_EQ(Read(*n, "top"), 5);
    EXPECT_EQ(Read(*n, "right"), 6);
    EXPECT_EQ(Read(*n, "bottom"), 7);
    EXPECT_EQ(Read(*n, "enabled"), 1);
    const RValue* modes = n->GetVarSlot(Code_Variable_Find_Slot_From_Name("tilemode"));
    ASSERT_EQ(RValue_GetKind(modes), VALUE_ARRAY);
    ASSERT_EQ(modes->pArray->Length(), 5);
    EXPECT_EQ(modes->pArray->ElementAt(3)->real, 4);
    auto* other = new CNineSliceData();
    EXPECT_EQ(other->m_pPrototype, n->m_pPrototype) << "one prototype per class";
}

TEST_F(NineSlice, BorderAndEnabledSettersConvertAndRefuseIndices)
{
    auto* n = new CNineSliceData();
    // A new object starts out changed, so the flag is cleared to show which setter raises it.
    n->changed = false;
    // The fraction is dropped: 12.7 gives 12, where rounding would give 13.
    EXPECT_EQ(Set(&CNineSliceData::SetLeft, *n, {Num(12.7)}), "");
    EXPECT_EQ(n->left, 12) << "converted to int32";
    EXPECT_TRUE(n->changed);
    n->changed = false;
    // Converted to an integer as the borders are, 0.7 would end up as 0; it must count as true
    // here.
    EXPECT_EQ(Set(&CNineSliceData::SetEnabled, *n, {Num(0.7)}), "");
    EXPECT_TRUE(n->enabled);
    EXPECT_FALSE(n->changed) << "switching drawing on keeps the cache";
    // Even index 0 is refused, and the refused write leaves the border at its initial 0 instead of
    // 3.
    EXPECT_EQ(Set(&CNineSliceData::SetBottom, *n, {Num(3), Num(0)}), "trying to index a property which is not an array");
    EXPECT_EQ(n->bottom, 0);
    TestValue out, index = Num(1);
    EXPECT_EQ(Get(&CNineSliceData::GetTop, *n, &index, out), "trying to index a property which is not an array");
    EXPECT_EQ(Get(&CNineSliceData::GetEnabled, *n, &index, out), "trying to index a property which is not an array");
}

// Setting "tilemode" with a whole array or one index.
struct TileModeCase
{
    const char* label;
    std::vector<double> array; // empty: set index `index` to `value`
    int32_t index;
    double value;
    // Modes after the call. They start as 3, so an entry that was not written still shows 3.
    std::array<int32_t, 5> expected;
    // Empty when the write must succeed; this also decides whether the changed flag is expected.
    const char* error;
    const char* console;
};

class TileModes : public NineSlice, public ::testing::WithParamInterface<TileModeCase>
{
};

TEST_P(TileModes, StoreWhatIsValid)
{
    const TileModeCase& c = GetParam();
    auto* n = new CNineSliceData();
    const int32_t start[10] = {0, 0, 0, 0, 0, 3, 3, 3, 3, 3};
    n->SetValues(start);
    n->changed = false;
    // Must be in place before the setter runs, because an invalid mode in an array is reported on
    // the console and raises no error.
    ConsoleCapture console(g_pDebugConsole);
    std::string error;
    if (!c.array.empty())
    {
        std::vector<TestValue> elements;
        for (double d : c.array)
            elements.push_back(Num(d));
        TestValue array = Raw(VALUE_UNSET, 0);
        // The helper takes a braced list, whose length is fixed in the source, so there is a
        // branch for each length. The default branch reads elements[4], so arrays in the table
        // need four or five elements.
        switch (elements.size())
        {
        case 4:
            array = objects.Array({elements[0], elements[1], elements[2], elements[3]});
            break;
        default:
            array = objects.Array({elements[0], elements[1], elements[2], elements[3], elements[4]});
        }
        error = Set(&CNineSliceData::SetTileMode, *n, {array});
    }
    else
    {
        // The value comes first and the index second.
        error = Set(&CNineSliceData::SetTileMode, *n, {Num(c.value), Num(c.index)});
    }
    EXPECT_EQ(error, c.error) << c.label;
    EXPECT_EQ(console.Text(), c.console) << c.label;
    EXPECT_EQ(Modes(*n), c.expected) << c.label;
    // The flag follows success exactly: raised when the write went through, still false when it
    // was refused.
    EXPECT_EQ(n->changed, c.error[0] == '\0') << c.label;
}

constexpr const char* kNone = "";

// The two ways of writing differ. In a whole array 7 and -1 are replaced by 0 with a message,
// while 9 written through an index is stored unchanged. A short array or an index outside 0..4 is
// refused as a whole, leaving five 3s.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileModes,
    ::testing::Values(
        TileModeCase{"an invalid mode becomes stretch", {1, 2, 7, 0, 3}, 0, 0, {1, 2, 0, 0, 3}, kNone,
                     "Invalid mode (7) passed to tilemode property in nineslice, defaulting to stretch mode\n"},
        TileModeCase{"a negative mode counts as too large", {-1, 4, 4, 4, 4}, 0, 0, {0, 4, 4, 4, 4}, kNone,
                     "Invalid mode (-1) passed to tilemode property in nineslice, defaulting to stretch mode\n"},
        TileModeCase{"four elements are too few", {1, 1, 1, 1}, 0, 0, {3, 3, 3, 3, 3},
                     "Array passed to tilemode property is too small - should have 5 elements", kNone},
        TileModeCase{"one index, stored as given", {}, 2, 9, {3, 3, 9, 3, 3}, kNone, kNone},
        TileModeCase{"index 5", {}, 5, 1, {3, 3, 3, 3, 3}, "trying to access index 5 from an array with 5 elements",
                     kNone},
        TileModeCase{"index -1", {}, -1, 1, {3, 3, 3, 3, 3},
                     "trying to access index -1 from an array with 5 elements", kNone}),
    [](const ::testing::TestParamInfo<TileModeCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(NineSlice, TileModeReadsGiveANewArrayOrOneMode)
{
    auto* n = new CNineSliceData();
    // Each mode equals its own index, so the loop below can compare element i with i.
    const int32_t values[10] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    n->SetValues(values);
    TestValue first, second, one;
    EXPECT_EQ(Get(&CNineSliceData::GetTileMode, *n, nullptr, first), "");
    EXPECT_EQ(Get(&CNineSliceData::GetTileMode, *n, nullptr, second), "");
    ASSERT_EQ(RValue_GetKind(first.get()), VALUE_ARRAY);
    EXPECT_NE(first->pArray, second->pArray) << "a new array each time";
    // The getter made these two arrays, not the helper, so they are handed over for tracking.
    objects.Track(first->pArray);
    objects.Track(second->pArray);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(first->pArray->ElementAt(i)->real, i);
    TestValue index = Num(4);
    EXPECT_EQ(Get(&CNineSliceData::GetTileMode, *n, &index, one), "");
    EXPECT_EQ(one->real, 4);
    TestValue past = Num(7);
    EXPECT_EQ(Get(&CNineSliceData::GetTileMode, *n, &past, one), "trying to access index 7 from an array with 5 elements");
}

TEST_F(NineSlice, ScriptWritesReachTheSettersWithTheirIndex)
{
    auto* n = new CNineSliceData();
    // Finds the accessor object that the prototype keeps under the name's slot; Property_Set works
    // through it and needs the settings object passed separately.
    const auto accessor = [&](const char* name) {
        return n->m_pPrototype->FindMemberById(Code_Variable_Find_Slot_From_Name(name))->pObj;
    };
    const TestValue two = Num(2);
    // The last argument carries the index: 3 picks one mode, ARRAY_INDEX_WHOLE_VALUE means no
    // index. A 0 is a real index, so "right" refuses it.
    Property_Set(accessor("tilemode"), n, two.get(), 3);
    EXPECT_EQ(n->tileModes[3], 2);
    Property_Set(accessor("right"), n, two.get(), ARRAY_INDEX_WHOLE_VALUE);
    EXPECT_EQ(n->right, 2);
    EXPECT_EQ(ReportedError([&] { Property_Set(accessor("right"), n, two.get(), 0); }),
              "trying to index a property which is not an array");
}

// The sprite's proxy keeps attached settings alive through collections;
// detached, they are collected.
TEST(NineSliceOfASprite, LivesWhileTheSpriteHoldsIt)
{
    ScopedCollectorRoots roots;
    // Switched off while the test runs collections itself, and set to true again as its last step.
    g_GC.threadSwitch = false;

    CSprite sprite;
    auto* settings = new CNineSliceData();
    // The weak reference shows whether the settings still exist without keeping them alive. The
    // probe itself goes into the root container, since it must survive both collections to be read
    // afterwards.
    auto* probe = new CWeakRef();
    probe->SetTarget(settings);
    ZqObjectBase::AddWeakRef(settings, probe);
    GC_AddToRootContainer(probe);

    // Attaching settings gives the sprite a proxy that points back to it; detaching them below
    // leaves the proxy null again.
    sprite.SetNineSlice(settings);
    ASSERT_NE(sprite.proxy, nullptr);
    EXPECT_EQ(sprite.proxy->m_pSprite, &sprite);
    EXPECT_EQ(sprite.proxy->m_objectKind, OBJECT_KIND_CONTAINER);
    EXPECT_FALSE(sprite.NineSliceOn());
    settings->enabled = true;
    EXPECT_TRUE(sprite.NineSliceOn()) << "the sprite reads the live switch";
    // The test roots only the probe, so the settings can survive this collection only through the
    // sprite.
    GC_CollectAll();
    EXPECT_EQ(probe->m_pTarget, settings) << "held by the sprite";

    sprite.SetNineSlice(nullptr);
    EXPECT_EQ(sprite.proxy, nullptr);
    EXPECT_FALSE(sprite.NineSliceOn());
    GC_CollectAll();
    EXPECT_EQ(probe->m_pTarget, nullptr) << "dropped by the sprite, the settings go";

    g_GC.threadSwitch = true;
}
} // namespace
