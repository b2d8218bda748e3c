/*
 * Checks reading, writing, sharing and growth of script arrays, both through the RValue functions
 * and on the array object itself. Arrays are reference counted and carry an owner. A write by
 * another owner to a shared array first makes a copy, which is why several tests set the current
 * self with SelfScope. Bad accesses either report an error text or quietly fill g_ArrayIndexError,
 * depending on the function. Accessor properties go through the same index and set functions and
 * pass the index on to a getter or setter.
 */
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/objects/PropertyObject.h"
#include "tests/support/ValueTestSupport.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
// Runs code as if a translated function of the given self were running.
class SelfScope
{
public:
    // The earlier self is kept and put back by the destructor, so scopes can be nested and a
    // failed ASSERT that leaves the test early still restores it.
    explicit SelfScope(ZqObjectBase* self) : m_saved(g_pCurrentSelf) { g_pCurrentSelf = self; }
    ~SelfScope() { g_pCurrentSelf = m_saved; }
    // A copy would restore the saved self a second time, at the wrong moment.
    SelfScope(const SelfScope&) = delete;
    SelfScope& operator=(const SelfScope&) = delete;

private:
    ZqObjectBase* m_saved;
};

// Reads the real payload without looking at the kind, so it suits elements known to hold reals.
double ElementReal(const TestValue& array, int32_t i) { return array.v.pArray->ElementAt(i)->real; }
} // namespace

TEST(Array, WritingPastTheEndOfAnUnsetVariableFillsWithZero)
{
    TestObjects objects;
    TestValue a;
    TestValue one = Num(1.0);
    // Writing index 5 turns the unset variable into an array of length 6, with zeros at 0 to 4. No
    // self is needed for this.
    RValue_ArraySetValue(a.get(), one.get(), nullptr, 5);
    ASSERT_EQ(RValue_GetKind(a.get()), VALUE_ARRAY);
    objects.Track(a.v.pArray);
    ASSERT_EQ(a.v.pArray->Length(), 6);
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(RValue_GetKind(a.v.pArray->ElementAt(i)), VALUE_REAL);
        EXPECT_EQ(ElementReal(a, i), 0.0);
    }
    EXPECT_EQ(ElementReal(a, 5), 1.0);
}

// b = a in one instance shares the array; the second instance's first write
// through its own variable copies it, the first instance's writes do not.
TEST(Array, SharedArrayIsCopiedOnTheFirstWriteByTheSecondOwner)
{
    ZqObjectBase first(0, VALUE_UNSET);
    ZqObjectBase second(0, VALUE_UNSET);
    TestObjects objects;
    TestValue a;
    TestValue b;
    TestValue c;
    {
        SelfScope running(&first);
        a = objects.Array({Num(1), Num(2)});
        // Makes first, the running self, the owner; its later write through b then goes to the
        // shared storage.
        a.v.pArray->SetOwnerIfNone();
        b = a;
        TestValue nine = Num(9);
        RValue_ArraySetValue(b.get(), nine.get(), &first, 0);
        EXPECT_EQ(b.v.pArray, a.v.pArray);
        EXPECT_EQ(ElementReal(a, 0), 9.0);
    }
    // Kept apart because c is about to be pointed at a copy, and the counts of the original are
    // checked afterwards.
    RefDynamicArrayOfRValue* shared = a.v.pArray;
    {
        SelfScope running(&second);
        c = a;
        // The three references are a, b and c.
        EXPECT_EQ(shared->m_refCount, 3);
        TestValue seven = Num(7);
        RValue_ArraySetValue(c.get(), seven.get(), &second, 1);
        ASSERT_NE(c.v.pArray, shared);
        objects.Track(c.v.pArray);
        EXPECT_EQ(c.v.pArray->m_pOwner, &second);
        EXPECT_EQ(c.v.pArray->m_refCount, 1);
        // c has dropped its reference to the original, which leaves a and b.
        EXPECT_EQ(shared->m_refCount, 2);
        // The 9 that first wrote shows that the copy took the contents as they were at this
        // moment; only then was 7 stored at index 1.
        EXPECT_EQ(ElementReal(c, 0), 9.0);
        EXPECT_EQ(ElementReal(c, 1), 7.0);
        // A second write goes to the copy it now owns.
        RValue_ArraySetValue(c.get(), seven.get(), &second, 0);
        EXPECT_EQ(ElementReal(c, 0), 7.0);
    }
    EXPECT_EQ(ElementReal(a, 1), 2.0);
    EXPECT_EQ(ElementReal(b, 0), 9.0);
}

TEST(Array, CopyOnWriteOffWritesTheSharedArray)
{
    ZqObjectBase other(0, VALUE_UNSET);
    TestObjects objects;
    TestValue a = objects.Array({Num(1)});
    TestValue b = a;
    // A global switch: it has to be turned on again below, or later tests would run without
    // copying.
    g_ArrayCopyOnWrite = false;
    {
        SelfScope running(&other);
        RValue* slot = RValue_ArraySlotForWrite(b.get(), 0);
        RValue_AssignInt(slot, 5);
    }
    g_ArrayCopyOnWrite = true;
    // The array is shared by two variables and written under another self, yet b still points at
    // it and a sees the 5.
    EXPECT_EQ(b.v.pArray, a.v.pArray);
    EXPECT_EQ(ElementReal(a, 0), 5.0);
}

TEST(Array, ErrorsCarryTheirExactTexts)
{
    TestObjects objects;
    TestValue a = objects.Array({Num(1), Num(2), Num(3)});
    TestValue number = Num(4);
    TestValue unset;
    TestValue out;
    TestValue value = Num(8);
    TestValue frozen = objects.Array({Num(1)});
    frozen.v.pArray->m_arrayFlags |= ARRAY_FLAG_IMMUTABLE;
    // With neither getter nor setter, and no bound self either, one object serves the three
    // property cases.
    ZqObjectBase* getterless = Property_Create(nullptr, nullptr, nullptr);
    TestValue accessor = Object(getterless);
    ZqObjectBase self(0, VALUE_UNSET);

    struct Case
    {
        const char* what;
        std::function<void()> run;
        const char* message;
    };
    // Index 3 is refused for a length of 3, so the length itself is already out of bounds. The
    // last case has no getter either, but the message is about the missing self, so that check
    // comes first.
    const Case cases[] = {
        {"read -1", [&] { RValue_ArrayElementRead(a.get(), -1); }, "index out of bounds request -1 maximum size is 3"},
        {"read length", [&] { RValue_ArrayElementRead(a.get(), 3); }, "index out of bounds request 3 maximum size is 3"},
        {"read number", [&] { RValue_ArrayElementRead(number.get(), 0); }, "trying to index variable that is not an array"},
        {"index number", [&] { RValue_ArrayIndex(out.get(), number.get(), &self, 0, false, false); },
         "trying to index a variable which is not an array"},
        {"unset argument", [&] { RValue_ArrayElement(unset.get(), 0); }, "ARRAY argument is unset"},
        {"immutable set", [&] { RValue_ArraySetValue(frozen.get(), value.get(), &self, 0); },
         "Unable to write to immutable array"},
        {"immutable slot", [&] { RValue_ArraySlotForWrite(frozen.get(), 0); }, "Unable to write to immutable array"},
        {"no getter", [&] { RValue_ArrayIndex(out.get(), accessor.get(), &self, ARRAY_INDEX_WHOLE_VALUE, false, false); },
         "Unable to get property"},
        {"no setter", [&] { RValue_ArraySetValue(accessor.get(), value.get(), &self, ARRAY_INDEX_WHOLE_VALUE); },
         "Unable to set property"},
        {"unbound without self", [&] { RValue_ArrayIndex(out.get(), accessor.get(), nullptr, ARRAY_INDEX_WHOLE_VALUE, false, false); },
         "Dynamically bound property called with NULL self"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedError(c.run), c.message) << c.what;
    // The refused writes left the immutable array's element alone.
    EXPECT_EQ(ElementReal(frozen, 0), 1.0);

    // The game module's read of a number yields the number itself.
    EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_EQ(RValue_ArrayElementRead(number.get(), 0), number.get()); }));
    // The variable must let go of the accessor before the object returns to its pool, so that it
    // does not refer to a released object when it is destroyed.
    accessor.v.kind = VALUE_UNDEFINED;
    getterless->ReleaseToPool(false);
    ZqObjectBase_FreeAllPools();
}

TEST(Array, BadIndicesFillTheIndexErrorRecordWithoutReporting)
{
    TestObjects objects;
    TestValue a = objects.Array({Num(1), Num(2)});
    TestValue value = Num(5);
    ZqObjectBase self(0, VALUE_UNSET);

    // Cleared before each access, so that the fields checked come from that access and not from an
    // earlier one.
    g_ArrayIndexError = {};
    RValue_ArraySetValue(a.get(), value.get(), &self, -4);
    EXPECT_TRUE(g_ArrayIndexError.set);
    EXPECT_EQ(g_ArrayIndexError.index, -4);
    EXPECT_EQ(g_ArrayIndexError.secondIndex, 0);
    EXPECT_EQ(g_ArrayIndexError.length, 2);
    EXPECT_EQ(g_ArrayIndexError.last, -1);
    // A negative index neither grows nor changes the array, unlike a write past the end, which
    // extends it.
    EXPECT_EQ(a.v.pArray->Length(), 2);
    EXPECT_EQ(ElementReal(a, 0), 1.0);

    TestValue out = Str("old");
    g_ArrayIndexError = {};
    EXPECT_FALSE(RValue_ArrayIndex(out.get(), a.get(), &self, 2, false, false));
    EXPECT_EQ(g_ArrayIndexError.index, 2);
    // A failed read still assigns its result: the old string is replaced by zero, so the caller
    // does not go on with a stale value.
    EXPECT_TRUE(SameValue(out.get(), Num(0).get()));
    // This form gives a null pointer for a bad index, and for a good one the address of the
    // element itself.
    EXPECT_EQ(RValue_ArrayElement(a.get(), 2), nullptr);
    EXPECT_EQ(RValue_ArrayElement(a.get(), 1), a.v.pArray->ElementAt(1));
}

TEST(Array, IndexReadsCopiesAndWritesHandOutTheSlot)
{
    ZqObjectBase self(0, VALUE_UNSET);
    SelfScope running(&self);
    TestObjects objects;
    TestValue a = objects.Array({Str("one")});
    TestValue out;
    ASSERT_TRUE(RValue_ArrayIndex(out.get(), a.get(), &self, 0, false, false));
    EXPECT_TRUE(SameValue(out.get(), Str("one").get()));

    // Write mode with growth: the new element becomes a nested array.
    ASSERT_TRUE(RValue_ArrayIndex(out.get(), a.get(), &self, 2, true, true));
    // In write mode the result is a pointer to the element instead of a copy. It points into the
    // array's storage, so it holds only until that storage moves.
    ASSERT_EQ(RValue_GetKind(out.get()), VALUE_PTR);
    EXPECT_EQ(out.v.ptr, a.v.pArray->ElementAt(2));
    ASSERT_EQ(RValue_GetKind(a.v.pArray->ElementAt(2)), VALUE_ARRAY);
    objects.Track(a.v.pArray->ElementAt(2)->pArray);
    EXPECT_EQ(a.v.pArray->Length(), 3);
}

TEST(Array, GrowingWriteFollowsASourceInsideTheStorage)
{
    TestObjects objects;
    TestValue a = objects.Array({Str("kept"), Num(2)});
    ZqObjectBase self(0, VALUE_UNSET);
    SelfScope running(&self);
    // The source is element 0 of the same array. Growing from 2 to 41 elements moves the storage,
    // so the source address must be followed to its new place; otherwise the value would be read
    // from released memory.
    RValue_ArraySetValue(a.get(), a.v.pArray->ElementAt(0), &self, 40);
    ASSERT_EQ(a.v.pArray->Length(), 41);
    EXPECT_TRUE(SameValue(a.v.pArray->ElementAt(40), Str("kept").get()));
}

TEST(Array, WholeArrayAssignedToItsOwnElementStaysAlive)
{
    TestObjects objects;
    TestValue a = objects.Array({Num(1)});
    ZqObjectBase self(0, VALUE_UNSET);
    SelfScope running(&self);
    // With the running self as owner the write happens in place; a copy would make the element
    // point to a different array.
    a.v.pArray->SetOwnerIfNone();
    RValue_ArraySetValue(a.get(), a.get(), &self, 0);
    ASSERT_EQ(RValue_GetKind(a.v.pArray->ElementAt(0)), VALUE_ARRAY);
    EXPECT_EQ(a.v.pArray->ElementAt(0)->pArray, a.v.pArray);
    // One reference is the variable's, the other the array's own element. Such a cycle never
    // reaches zero through its counts alone.
    EXPECT_EQ(a.v.pArray->m_refCount, 2);
}

TEST(Array, CopyRangeTakesOverTheCallersReference)
{
    TestObjects objects;
    TestValue a = objects.Array({Num(1), Num(2), Num(3), Num(4)});
    ZqObjectBase owner(0, VALUE_UNSET);
    // Array_CopyRange uses up one reference to its source. This one is raised for it, so the count
    // is back at 1 afterwards, for the variable a.
    a.v.pArray->IncRef();
    // Start 1 and count 2 pick the second and third elements, 2 and 3.
    RefDynamicArrayOfRValue* part = Array_CopyRange(a.v.pArray, &owner, 1, 2);
    objects.Track(part);
    EXPECT_EQ(a.v.pArray->m_refCount, 1);
    EXPECT_EQ(part->m_refCount, 1);
    EXPECT_EQ(part->m_pOwner, &owner);
    ASSERT_EQ(part->Length(), 2);
    EXPECT_EQ(part->ElementAt(0)->real, 2.0);
    EXPECT_EQ(part->ElementAt(1)->real, 3.0);
    a.v.pArray->IncRef();
    // The count is cut to what the source holds, so the largest int32_t means everything from the
    // start index on. The owner may be null.
    RefDynamicArrayOfRValue* whole = Array_CopyRange(a.v.pArray, nullptr, 0, 0x7FFFFFFF);
    objects.Track(whole);
    EXPECT_EQ(whole->Length(), 4);
}

namespace
{
// What the accessor's functions last received: argument count and index.
struct AccessorCall
{
    // -1 cannot be a real argument count, so it tells "not called yet" from a call without
    // arguments.
    int argc = -1;
    int64_t index = 0;
};
AccessorCall g_lastGet;
AccessorCall g_lastSet;

void RecordGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // A getter's only argument is the index; argc is checked first because a whole read passes
    // none.
    g_lastGet = {argc, argc > 0 ? args[0].v64 : 0};
    RValue_FromReal(&result, 7.0);
}

void RecordSet(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // A setter gets the value first and the index second, so a whole write has one argument and an
    // element write two.
    g_lastSet = {argc, argc > 1 ? args[1].v64 : 0};
}
} // namespace

TEST(Array, AccessorPropertiesReceiveTheElementIndexOfAnElementAccess)
{
    // The second parameter is the getter and the third the setter. The first is null, so the self
    // passed with each access is used.
    ZqObjectBase* accessor = Property_Create(nullptr, &RecordGet, &RecordSet);
    TestValue property = Object(accessor);
    TestValue out;
    TestValue value = Num(3);
    ZqObjectBase self(0, VALUE_UNSET);

    ASSERT_TRUE(RValue_ArrayIndex(out.get(), property.get(), &self, ARRAY_INDEX_WHOLE_VALUE, false, false));
    EXPECT_EQ(g_lastGet.argc, 0) << "a whole read passes no index";
    EXPECT_EQ(out->real, 7.0);
    ASSERT_TRUE(RValue_ArrayIndex(out.get(), property.get(), &self, 5, false, false));
    EXPECT_EQ(g_lastGet.argc, 1);
    EXPECT_EQ(g_lastGet.index, 5);

    RValue_ArraySetValue(property.get(), value.get(), &self, ARRAY_INDEX_WHOLE_VALUE);
    EXPECT_EQ(g_lastSet.argc, 1) << "a whole write passes the value only";
    RValue_ArraySetValue(property.get(), value.get(), &self, 6);
    EXPECT_EQ(g_lastSet.argc, 2);
    EXPECT_EQ(g_lastSet.index, 6);
    EXPECT_EQ(RValue_GetKind(property.get()), VALUE_OBJECT) << "the accessor itself stays";
    accessor->ReleaseToPool(false);
}

// Appends grow the storage by doubling; a shortened array's storage holds
// just its elements, and growing it again gives zeros, not old elements.
TEST(Array, StorageGrowsByDoublingAndShrinksToTheLength)
{
    TestObjects objects;
    RefDynamicArrayOfRValue* array = Array_New();
    objects.Track(array);
    int32_t capacityChanges = 0;
    for (int32_t i = 0; i < 1000; ++i)
    {
        const int32_t before = array->m_capacity;
        // GrowTo takes the last index that must exist, not a length: GrowTo(19) below gives 20
        // elements.
        array->GrowTo(i);
        // Stores i + 1 so that no element is zero, which lets old contents be told from fresh
        // zeros after the array is shortened and grown again.
        RValue_FromReal(array->ElementAt(i), i + 1);
        capacityChanges += array->m_capacity != before ? 1 : 0;
        ASSERT_GE(array->m_capacity, array->Length());
    }
    // Doubling from 2 reaches 1024 in ten steps, enough for 1000 elements, while growth by a small
    // fixed amount would need far more.
    EXPECT_LE(capacityChanges, 10);
    EXPECT_LT(array->m_capacity, 2000);

    array->Truncate(10);
    EXPECT_EQ(array->Length(), 10);
    EXPECT_EQ(array->m_capacity, 10);
    array->GrowTo(19);
    // Elements 10 to 19 held 11 to 20 before the cut and must now read as zero.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(array->ElementAt(i)->real, i < 10 ? i + 1 : 0.0) << i;
    array->Truncate(0);
    // At length zero the storage is given up altogether, so the element pointer may be null for an
    // empty array.
    EXPECT_EQ(array->m_pElements, nullptr);
}
