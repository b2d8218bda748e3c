/*
 * Checks the text written for values of many kinds, and the growing buffers that receive it.
 * TextOf sends one value through a fresh builder and hands back the whole result for comparison.
 * Arrays being written are noted in a guard shared between writer calls, which is how a
 * self-containing array is noticed. That guard must be empty again after the outermost call, even
 * if an error cuts it short.
 */
#include "runtime/code/PrintGuard.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/ValueText.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
std::string TextOf(const RValue* v)
{
    ScopedTextBuilder text;
    TextBuilder_AppendValue(&text.builder, v);
    // The characters are copied into the returned string before the scoped builder goes away.
    return TextBuilder_Text(&text.builder);
}

TEST(ValueText, EveryKind)
{
    TestObjects objects;
    ZqObjectBase object(0, VALUE_UNSET);
    const double inf = std::numeric_limits<double>::infinity();
    // Whole numbers print without decimals and fractions with two, so 1/3 gives 0.33.
    // 9007199254740993 is 2^53 + 1, which no double can hold, so the literal is already ...992
    // before it is written. 1e19 lies beyond the signed 64-bit range and gets decimals although it
    // is whole. A NaN payload in a boolean counts as true.
    const std::vector<std::pair<TestValue, std::string>> cases = {
        {Num(3.0), "3"},
        {Num(-0.0), "0"},
        {Num(2.5), "2.50"},
        {Num(1.0 / 3.0), "0.33"},
        {Num(-inf), "-inf"},
        {Num(inf), "inf"},
        {Num(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Num(9007199254740993.0), "9007199254740992"},
        {Num(1e19), "10000000000000000000.00"},
        {Str("plain"), "plain"},
        {objects.Array({Num(1), Num(2.5)}), "[ 1,2.50 ]"},
        {objects.Array({Str("a"), objects.Array({Str("b")})}), "[ \"a\",[ \"b\" ] ]"},
        {objects.Array({}), "[  ]"},
        {Raw(VALUE_ARRAY, 0), "\"Warning: recursive array found\""},
        {Ptr(nullptr), "null"},
        {Undefined(), "undefined"},
        {Object(nullptr), "null"},
        {Object(&object), ""},
        {Int32(-5), "-5"},
        {Int64(-9000000000LL), "-9000000000"},
        {Ref(7), "ref 7"},
        {Bool(true), "1"},
        {BoolPayload(0.0), "0"},
        {BoolPayload(std::numeric_limits<double>::quiet_NaN()), "1"},
        {Raw(VALUE_VEC3, 1), ""},
        {Raw(VALUE_NULL, 0), ""},
        {Raw(VALUE_ACCESSOR, 0), ""},
        {Raw(VALUE_ITERATOR, 0), ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TextOf(value.get()), text);
    const std::string huge = TextOf(Num(1e300).get());
    // 1e300 has 301 digits before the point; the point and two decimals make 304.
    EXPECT_EQ(huge.size(), 304u);
    EXPECT_EQ(huge.substr(0, 4), "1000");
    EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
    EXPECT_EQ(ReportedError([] { TextOf(Unset().get()); }), "STRING argument is unset");
}

TEST(ValueText, ArrayThatContainsItselfWarnsAtTheInnerPosition)
{
    TestObjects objects;
    TestValue a = objects.Array({Num(1), Num(2)});
    // Stores the array in its own second element, so the writer meets it again while it is still
    // open.
    RValue_Assign(a->pArray->ElementAt(1), a.get());
    EXPECT_EQ(TextOf(a.get()), "[ 1,\"Warning: recursive array found\" ]");
    // The same array twice side by side is no recursion.
    TestValue twice = objects.Array({objects.Array({Num(1)}), Num(0)});
    RValue_Assign(twice->pArray->ElementAt(1), twice->pArray->ElementAt(0));
    EXPECT_EQ(TextOf(twice.get()), "[ [ 1 ],[ 1 ] ]");
}

// An error raised inside the writer must not leave addresses in the guard.
TEST(ValueText, GuardIsClearAfterAnErrorUnwindsTheWriter)
{
    TestObjects objects;
    TestValue inner = objects.Array({Num(1)});
    // The inner array is finished when the unset element raises the error, but the outer one is
    // still open.
    TestValue bad = objects.Array({inner, Unset()});
    EXPECT_EQ(ReportedError([&] { TextOf(bad.get()); }), "STRING argument is unset");
    EXPECT_EQ(PrintGuard_Depth(), 0);
    {
        // While this object lives, TextOf is not the outermost call and cannot count on a fresh
        // guard; a leftover address of inner would print the recursion warning instead of its
        // content.
        PrintGuardCall nested; // a writer call that is not the outermost one
        EXPECT_EQ(TextOf(inner.get()), "[ 1 ]");
    }
}

TEST(ValueText, GrowingBufferKeepsThePositionAcrossGrowth)
{
    char* start = nullptr;
    char* position = nullptr;
    // Null pointers and capacity 0 mean that no buffer exists yet; the first append allocates it.
    int32_t capacity = 0;
    const TestValue word = Str("0123456789");
    for (int i = 0; i < 20; ++i)
        RValue_AppendToString(&position, &start, &capacity, word.get());
    // Growth may move the block, so position must be carried over relative to start: 20 appends of
    // 10 characters leave it at 200, with one more byte for the terminator.
    EXPECT_EQ(position - start, 200);
    EXPECT_EQ(strlen(start), 200u);
    EXPECT_GE(capacity, 201);
    MemoryManager::Free(start);
}

TEST(ValueText, TextBuilderGrowsByHalf)
{
    TextBuilder builder;
    char* at = TextBuilder_Reserve(&builder, 10);
    EXPECT_EQ(at, builder.m_pData);
    // 10 * 3 / 2 gives 15; reserving does not advance the length, so the append below fits without
    // growing.
    EXPECT_EQ(builder.m_capacity, 15);
    TextBuilder_Append(&builder, "0123456789", 10);
    TextBuilder_Reserve(&builder, 10);
    EXPECT_EQ(builder.m_capacity, 30); // (10 + 10) * 3 / 2 beats 15 * 3 / 2
    // A one-byte text still gets room for its terminator.
    TextBuilder tiny;
    // Growth by half alone would give 1 * 3 / 2 = 1 byte, leaving no place for the terminator.
    TextBuilder_Append(&tiny, "x", 1);
    EXPECT_STREQ(TextBuilder_Text(&tiny), "x");
    TextBuilder_Free(&tiny);
    TextBuilder_Free(&builder);
    EXPECT_EQ(builder.m_pData, nullptr);
    EXPECT_EQ(builder.m_capacity, 0);
    EXPECT_EQ(builder.m_length, 0);
}
} // namespace
