/*
 * Checks the functions that fill script values from native data: a pixel in memory, a list of
 * numbers, or a mix of numbers and text. The pixel format decides whether the result is a number
 * or an array of four. Further tests push values onto arrays and follow the reference counts,
 * since a pushed string or array is shared and not copied. Arrays made by the builders are handed
 * to TestObjects once they exist.
 */
#include "graphics/drawing/ValueBuilders.h"

#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{

// A value that is no array has length -1, so the loop does not run and the result is empty, just
// as for an empty array.
std::vector<double> Numbers(const RValue* value)
{
    std::vector<double> numbers;
    for (int32_t i = 0; i < RValue_ArrayLength(value); ++i)
        numbers.push_back(RValue_ToReal(value->pArray->ElementAt(i)));
    return numbers;
}

// An empty array member means that the number is compared instead, so a row cannot expect an empty
// array.
struct PixelCase
{
    int32_t format;
    // In memory order; bytes that a row does not list are zero. Sixteen hold the four floats of
    // format 15.
    std::array<uint8_t, 16> bytes;
    // 1 for a format that is read, -1 for one that is not.
    int32_t returned;
    double number;               // when the value is a number
    std::vector<double> array;   // when the value is an array
};

// Half-floats 1, -2, 0.5 and 0; floats 1.5, 2, -3, 0.25 (little-endian).
const PixelCase kPixelCases[] = {
    {6, {0x11, 0x22, 0x33, 0x44}, 1, double(0x44332211u), {}},
    {9, {0x00, 0x3C, 0x00, 0xC0}, 1, 0, {1, 0, 0, 0}},
    {10, {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x40}, 1, 0, {1.5, 0, 0, 0}},
    {11, {0xF0, 0xF0}, 1, double(0xFF00FF00u), {}},
    // a=1 b=2 c=3 d=4, each x 17: a << 24 | d << 16 | c << 8 | b.
    {11, {0x34, 0x12}, 1, double(17u << 24 | 68u << 16 | 51u << 8 | 34u), {}},
    {12, {0xAB, 0xCD}, 1, 171, {}},
    {13, {0x34, 0x12, 0xFF}, 1, 0x1234, {}},
    {14, {0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38, 0x00, 0x00}, 1, 0, {1, -2, 0.5, 0}},
    {15, {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0xC0, 0x00, 0x00, 0x80, 0x3E}, 1, 0,
     {1.5, 2, -3, 0.25}},
    {7, {0xFF, 0xFF, 0xFF, 0xFF}, -1, 0, {}},
    {0, {0xFF}, -1, 0, {}},
    {8, {0xFF}, -1, 0, {}},
    {16, {0xFF}, -1, 0, {}},
    {-1, {0xFF}, -1, 0, {}},
};

// Formats with fewer than four channels still give four elements, the rest zero: format 9 reads
// 0x3C00 as 1 and ignores the 0xC000 after it. Format 13 likewise takes 0x34, 0x12 as 0x1234 and
// leaves the 0xFF alone.
TEST(ValueBuilders, PixelsOfEveryFormat)
{
    for (const PixelCase& c : kPixelCases)
    {
        TestObjects objects;
        // Starts as a string, so the kind checks prove that the value was replaced, even by the 0
        // of a refused format.
        TestValue result = Str("previous");
        EXPECT_EQ(RValue_FromPixel(result.get(), c.bytes.data(), c.format), c.returned) << c.format;
        if (c.array.empty())
        {
            ASSERT_EQ(RValue_GetKind(result.get()), VALUE_REAL) << c.format;
            EXPECT_EQ(result->real, c.number) << c.format;
            continue;
        }
        ASSERT_EQ(RValue_GetKind(result.get()), VALUE_ARRAY) << c.format;
        // Reached only for arrays, because pArray has no meaning while the value holds a number.
        objects.Track(result->pArray);
        EXPECT_EQ(Numbers(result.get()), c.array) << c.format;
    }
}

// A null pixel returns 0, which sets it apart from the -1 of an unknown format, though the value
// becomes 0 in both cases.
TEST(ValueBuilders, NoPixelIsZero)
{
    TestValue result = Num(5);
    EXPECT_EQ(RValue_FromPixel(result.get(), nullptr, 6), 0);
    EXPECT_EQ(RValue_GetKind(result.get()), VALUE_REAL);
    EXPECT_EQ(result->real, 0);
}

TEST(ValueBuilders, PushSharesPayloads)
{
    TestObjects objects;
    auto* object = new ZqObjectBase(0, VALUE_UNSET);
    objects.Track(object);
    TestValue inner = objects.Array({Num(1)});
    TestValue array = objects.Array({});
    TestValue text = Str("shared");
    // Counts are taken before the pushes, so the checks below measure only what each push adds.
    const int32_t textRefs = text->pRefString->m_refCount;
    const int32_t innerRefs = inner->pArray->m_refCount;
    const int depth = GC_RootDepth();

    RValue_ArrayPush(array.get(), text.get());
    RValue_ArrayPush(array.get(), inner.get());
    RValue_ArrayPush(array.get(), Object(object).get());
    array->pArray->Push(Num(7).get());

    ASSERT_EQ(RValue_ArrayLength(array.get()), 4);
    RefDynamicArrayOfRValue* a = array->pArray;
    EXPECT_EQ(a->ElementAt(0)->pRefString, text->pRefString);
    EXPECT_EQ(text->pRefString->m_refCount, textRefs + 1);
    EXPECT_EQ(a->ElementAt(1)->pArray, inner->pArray);
    EXPECT_EQ(inner->pArray->m_refCount, innerRefs + 1);
    EXPECT_EQ(RValue_GetKind(a->ElementAt(2)), VALUE_OBJECT);
    EXPECT_EQ(a->ElementAt(2)->pObj, object);
    EXPECT_EQ(RValue_ToReal(a->ElementAt(3)), 7);
    EXPECT_EQ(GC_RootDepth(), depth) << "the array is a root only while the copy is made";
}

// Length -1 marks a value without array storage, while an empty array has length 0. A refused push
// must also leave the count of the pushed string as it was, or the string would leak.
TEST(ValueBuilders, PushAndLengthIgnoreWhatIsNoArray)
{
    TestValue text = Str("x");
    const int32_t refs = text->pRefString->m_refCount;
    for (TestValue target : {Num(3), Str("s"), Undefined(), Raw(VALUE_ARRAY, 0)})
    {
        const uint32_t kind = RValue_GetKind(target.get());
        RValue_ArrayPush(target.get(), text.get());
        EXPECT_EQ(RValue_GetKind(target.get()), kind);
        EXPECT_EQ(RValue_ArrayLength(target.get()), -1) << kind;
    }
    EXPECT_EQ(text->pRefString->m_refCount, refs);
}

TEST(ValueBuilders, RealAndMixedArrays)
{
    TestObjects objects;
    TestValue reals = Num(0);
    RValue_CreateRealArray(reals.get(), {1.5, -2, 3});
    objects.Track(reals->pArray);
    EXPECT_EQ(Numbers(reals.get()), (std::vector<double>{1.5, -2, 3}));
    // The value holds the only reference to its new array.
    EXPECT_EQ(reals->pArray->m_refCount, 1);

    // An empty list still creates an array, hence length 0 and not -1.
    TestValue none = Num(0);
    RValue_CreateRealArray(none.get(), std::span<const double>());
    objects.Track(none->pArray);
    EXPECT_EQ(RValue_ArrayLength(none.get()), 0);

    const char text[] = "two";
    TestValue mixed = Num(0);
    // Each entry pairs a number with a text, and the text wins unless it is null: {9, text}
    // becomes "two" and the 9 is dropped.
    RValue_CreateMixedArray(mixed.get(), {{1, nullptr}, {9, text}, {3, nullptr}});
    objects.Track(mixed->pArray);
    ASSERT_EQ(RValue_ArrayLength(mixed.get()), 3);
    RefDynamicArrayOfRValue* a = mixed->pArray;
    EXPECT_EQ(RValue_ToReal(a->ElementAt(0)), 1);
    ASSERT_EQ(RValue_GetKind(a->ElementAt(1)), VALUE_STRING);
    EXPECT_STREQ(RValue_GetStringText(a->ElementAt(1)), "two");
    EXPECT_NE(RValue_GetStringText(a->ElementAt(1)), text) << "a copy of the text";
    EXPECT_EQ(RValue_ToReal(a->ElementAt(2)), 3);
}

} // namespace
