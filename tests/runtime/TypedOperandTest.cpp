/*
 * Checks VM_ReadTypedOperand, which decodes the operand bytes of an instruction by type code into
 * an RValue and returns the position after them. A table covers the numeric, bool, value and
 * undefined types; strings and the codes that read nothing are checked separately.
 */
#include "runtime/code/RefString.h"
#include "runtime/code/TypedOperand.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Copies the value's memory as it is, so the operands have the byte order of the host.
template <typename T>
std::vector<uint8_t> Bytes(T value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

TEST(TypedOperand, WidensEachTypeAndAdvances)
{
    TestValue s = Str("stack");
    struct Case
    {
        int32_t type;
        std::vector<uint8_t> bytes;
        TestValue expected;
        size_t consumed;
    };
    const std::vector<Case> cases = {
        {0, Bytes(2.5), Num(2.5), 8},
        {1, Bytes(0.5f), Num(0.5), 4},
        {2, Bytes(int32_t{-4}), Num(-4), 4},
        {3, Bytes(int64_t{1} << 40), Num(1099511627776.0), 8},
        {4, Bytes(int32_t{7}), Bool(true), 4},
        {4, Bytes(int32_t{0}), Bool(false), 4},
        {5, Bytes(Int32(12).v), Int32(12), 16},
        {9, {}, Undefined(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        RValue out;
        out.flags = 0;
        const uint8_t* end = VM_ReadTypedOperand(&out, c.type, c.bytes.data());
        EXPECT_EQ(static_cast<size_t>(end - c.bytes.data()), c.consumed);
        EXPECT_TRUE(SameValue(&out, c.expected.get()));
    }
    // A string operand is the 8-byte pointer itself, so the result shares the RefString.
    const auto record = Bytes(s->pRefString);
    RValue out;
    EXPECT_EQ(VM_ReadTypedOperand(&out, 6, record.data()), record.data() + 8);
    EXPECT_EQ(out.kind, VALUE_STRING);
    EXPECT_EQ(out.pRefString, s->pRefString);
    EXPECT_EQ(s->pRefString->m_refCount, 1); // no reference taken
    // These codes consume nothing and must leave the output as it was.
    for (int32_t type : {7, 8, 10, 42})
    {
        RValue untouched = Num(3).v;
        EXPECT_EQ(VM_ReadTypedOperand(&untouched, type, record.data()), record.data());
        EXPECT_TRUE(SameValue(&untouched, Num(3).get()));
    }
}
} // namespace
