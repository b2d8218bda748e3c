#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ValueRecord.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TestValue RoundTrip(const RValue* value, int32_t* bytes = nullptr)
{
    IBuffer buffer(8, BUFFER_GROW, 1);
    RValue_Serialise(value, &buffer);
    if (bytes != nullptr)
        *bytes = buffer.m_position;
    buffer.Seek(0, 0);
    TestValue back;
    RValue_Deserialise(&back.v, &buffer);
    return back;
}

TEST(ValueRecord, ScalarsRoundTripWithTheirSizes)
{
    struct Case
    {
        const char* label;
        TestValue value;
        int32_t bytes;
    };
    const std::vector<Case> cases = {
        {"number", Num(-2.75), 12},
        {"bool", Bool(true), 12},
        {"string", Str("saved"), 4 + 6},
        {"int32", Int32(-9), 8},
        {"int64", Int64(-(1LL << 50)), 12},
        {"ref", Raw(VALUE_REF, 0x0000000500000003LL), 12},
        {"ptr", Raw(VALUE_PTR, 0), 12},
        {"undefined", Undefined(), 4},
        {"unset", Unset(), 4},
        {"null", Raw(VALUE_NULL, 0), 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        int32_t bytes = 0;
        const TestValue back = RoundTrip(c.value.get(), &bytes);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_TRUE(SameValue(back.get(), c.value.get()));
        EXPECT_EQ(back->flags, 0u);
    }
}

// An address of another run means nothing: a pointer comes back as the
// null pointer, still of its kind.
TEST(ValueRecord, PointersComeBackNull)
{
    int32_t bytes = 0;
    const TestValue back = RoundTrip(Raw(VALUE_PTR, 0x1234).get(), &bytes);
    EXPECT_EQ(bytes, 12);
    EXPECT_TRUE(SameValue(back.get(), Raw(VALUE_PTR, 0).get()));
}

TEST(ValueRecord, NumberRecordBytesAreLittleEndian)
{
    IBuffer buffer(8, BUFFER_GROW, 1);
    TestValue v = Num(1.0);
    v->kind |= 0x01000000u; // the whole kind word is kept
    RValue_Serialise(v.get(), &buffer);
    const uint8_t expected[12] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    ASSERT_EQ(buffer.m_position, 12);
    EXPECT_EQ(memcmp(buffer.m_pData, expected, sizeof(expected)), 0);
    buffer.Seek(0, 0);
    RValue back;
    RValue_Deserialise(&back, &buffer);
    EXPECT_EQ(back.kind, 0x01000000u);
    EXPECT_EQ(back.real, 1.0);
}

TEST(ValueRecord, StructsAndNestedArrays)
{
    TestObjects objects;
    ZqObjectBase object(0, VALUE_UNSET);
    // Objects have no record: never an object value without its object.
    const TestValue back = RoundTrip(Object(&object).get());
    EXPECT_EQ(back->kind, VALUE_UNDEFINED);

    const TestValue nested = objects.Array({Num(1), Str("a"), objects.Array({Int32(2)})});
    TestValue read = RoundTrip(nested.get());
    ASSERT_EQ(read->kind, VALUE_ARRAY);
    objects.Track(read->pArray);
    RefDynamicArrayOfRValue* array = read->pArray;
    ASSERT_EQ(array->Length(), 3);
    EXPECT_EQ(array->m_refCount, 1);
    EXPECT_TRUE(SameValue(array->ElementAt(0), Num(1).get()));
    EXPECT_TRUE(SameValue(array->ElementAt(1), Str("a").get()));
    ASSERT_EQ(array->ElementAt(2)->kind, VALUE_ARRAY);
    objects.Track(array->ElementAt(2)->pArray);
    EXPECT_TRUE(SameValue(array->ElementAt(2)->pArray->ElementAt(0), Int32(2).get()));
}

// A null array used to write no count while the reader expects one, which
// misread every record after it.
TEST(ValueRecord, NullArrayKeepsTheStreamInStep)
{
    TestObjects objects;
    IBuffer buffer(8, BUFFER_GROW, 1);
    RValue_Serialise(Raw(VALUE_ARRAY, 0).get(), &buffer);
    RValue_Serialise(Num(7).get(), &buffer);
    buffer.Seek(0, 0);
    TestValue first;
    RValue_Deserialise(&first.v, &buffer);
    ASSERT_EQ(first->kind, VALUE_ARRAY);
    objects.Track(first->pArray);
    EXPECT_EQ(first->pArray->Length(), 0);
    TestValue second;
    RValue_Deserialise(&second.v, &buffer);
    EXPECT_TRUE(SameValue(second.get(), Num(7).get()));
}

// A count beyond what the data still holds is damage: the record is
// refused before anything is allocated for it.
TEST(ValueRecord, CorruptElementCountIsRefused)
{
    IBuffer buffer(8, BUFFER_GROW, 1);
    const int32_t record[] = {VALUE_ARRAY, 0x7FFFFFFF, VALUE_UNDEFINED};
    for (int32_t item : record)
    {
        TestValue v = Int32(item);
        buffer.Write(BUFFER_S32, v.get());
    }
    buffer.Seek(0, 0);
    TestValue read;
    EXPECT_FALSE(RValue_Deserialise(&read.v, &buffer));
    EXPECT_EQ(read->kind, VALUE_UNDEFINED);
}
} // namespace

namespace
{
// An array that holds itself cannot be written: the save stops with an error
// instead of running the native stack out. Silenced, the array is cut off at
// the nesting limit as an empty one and the record stays readable.
TEST(ValueRecord, AnArrayThatHoldsItselfIsRefused)
{
    TestObjects objects;
    TestValue loop = objects.Array({Num(1), Num(2)});
    RValue_Destroy(loop->pArray->ElementAt(1));
    RValue_CopyConstruct(loop->pArray->ElementAt(1), loop.get());

    IBuffer buffer(8, BUFFER_GROW, 1);
    EXPECT_NE(ReportedError([&] { RValue_Serialise(loop.get(), &buffer); }).find("nested more than 10000 deep"),
              std::string::npos);

    IBuffer cut(8, BUFFER_GROW, 1);
    EXPECT_TRUE(RaisedWhileSilenced([&] { RValue_Serialise(loop.get(), &cut); }));
    cut.Seek(0, 0);
    RValue back;
    ASSERT_TRUE(RValue_Deserialise(&back, &cut));
    int32_t depth = 0;
    for (const RValue* v = &back; RValue_GetKind(v) == VALUE_ARRAY && v->pArray->Length() > 0;
         v = v->pArray->ElementAt(1))
        ++depth;
    EXPECT_EQ(depth, 10000);
    const bool collector = g_GC.enabled;
    g_GC.enabled = false;
    RValue_DiscardSaved(&back);
    g_GC.enabled = collector;
}
} // namespace
