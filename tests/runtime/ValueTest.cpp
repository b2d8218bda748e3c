/*
 * Exercises the life of an RValue: how it is built, copied, assigned and released, and how strings
 * with missing parts are read. Most tests hold their values in TestValue, whose copies share a
 * string or array record and whose destruction gives that reference back, so the tests read the
 * count straight from the record. Bare RValue variables appear where a test has to call
 * RValue_Destroy or RValue_Free itself at a chosen moment. The threaded tests put the same count
 * under concurrent copies and releases.
 */
#include "runtime/code/RValue.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ValueOperators.h"
#include "runtime/code/ValueRecord.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/buffers/IBuffer.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <type_traits>
#include <vector>

namespace
{
static_assert(sizeof(RValue) == 16);
// A plain struct copy duplicates the bytes and leaves the reference count alone, and nothing runs
// when an RValue leaves scope. Code that wants a second holder must therefore go through
// RValue_CopyConstruct and pair it with RValue_Destroy.
static_assert(std::is_trivially_copyable_v<RValue>);

TEST(Value, ConstructorsSetKindAndPayload)
{
    RValue v;
    v.flags = 0;
    RValue_InitUnset(&v);
    EXPECT_EQ(RValue_GetKind(&v), VALUE_UNSET);
    EXPECT_EQ(v.v64, 0);
    // Integers are stored as reals here, so -7 arrives as -7.0 with the real kind, not an integer
    // kind.
    RValue_FromInt(&v, -7);
    EXPECT_EQ(v.kind, VALUE_REAL);
    EXPECT_EQ(v.real, -7.0);
    RValue_FromBool(&v, true);
    EXPECT_EQ(v.kind, VALUE_BOOL);
    // A boolean keeps its payload in the real member as 1.0 or 0.0.
    EXPECT_EQ(v.real, 1.0);
    RValue_FromBool(&v, false);
    EXPECT_EQ(v.real, 0.0);
}

TEST(Value, GetKindMasksTheUpperByte)
{
    TestValue v = Num(1);
    // Sets bits in the top byte, 0x05, beside the kind; RValue_GetKind has to drop them, while a
    // direct read of the kind field would still see them.
    v->kind = 0x05000000u | VALUE_INT32;
    EXPECT_EQ(RValue_GetKind(v.get()), VALUE_INT32);
}

TEST(Value, StringRecordHoldsCopyAndCount)
{
    char text[] = "hello";
    TestValue s = Str(text);
    // The caller's buffer now reads "jello"; the record still reading "hello" proves that the text
    // was copied.
    text[0] = 'j';
    ASSERT_NE(s->pRefString, nullptr);
    EXPECT_STREQ(s->pRefString->m_pText, "hello");
    EXPECT_EQ(s->pRefString->m_refCount, 1);
    EXPECT_EQ(RefString_Length(s->pRefString), 5);
    EXPECT_FALSE(RefString_IsStatic(s->pRefString));
    {
        // The copy points at the same record, so the count goes from 1 to 2 and falls back to 1
        // when this scope closes.
        TestValue copy = s;
        EXPECT_EQ(copy->pRefString, s->pRefString);
        EXPECT_EQ(s->pRefString->m_refCount, 2);
    }
    EXPECT_EQ(s->pRefString->m_refCount, 1);
}

// Threads that copy and release one shared string keep its count exact, and
// the thread that drops the last reference frees the record.
TEST(Value, StringCopiesOnSeveralThreadsKeepTheCountExact)
{
    TestValue shared = Str("shared by threads");
    TestValue lastHolder = shared;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int n = 0; n < 20000; ++n)
            {
                RValue copy;
                RValue_CopyConstruct(&copy, &shared.v);
                RValue_Destroy(&copy);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Each thread gave back every reference it took, which leaves just shared and lastHolder. A
    // lost update among the 80000 copy and release pairs would show as another number.
    EXPECT_EQ(shared->pRefString->m_refCount, 2);

    // Brings the count down to 1, so the release on the new thread is the last one, on a thread
    // that did not create the string. The null pointer afterwards shows that destroying also
    // clears the holder.
    RValue_Destroy(&shared.v);
    std::thread([&lastHolder] { RValue_Destroy(&lastHolder.v); }).join();
    EXPECT_EQ(lastHolder->pRefString, nullptr);
}

// Holders on several threads releasing one record at once: exactly one of
// them frees it, whichever comes last (a double free or a lost free shows
// under the sanitizers, and in the heap bytes when the pools are off).
TEST(Value, ConcurrentLastReleasesFreeTheStringOnce)
{
    constexpr int kHolders = 4;
    const uint64_t heapBefore = MemoryManager::HeapBytesInUse();
    for (int round = 0; round < 200; ++round)
    {
        TestValue original = Str("released by racing threads");
        // Sized once before the threads start, because each thread keeps a reference to its
        // element and a reallocation would leave it dangling.
        std::vector<RValue> copies(kHolders);
        for (RValue& copy : copies)
            RValue_CopyConstruct(&copy, original.get());
        // Drops the creator's reference before the race, so the four copies hold the only
        // references and one of the threads must make the last release.
        RValue_Destroy(original.get());
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (RValue& copy : copies)
            threads.emplace_back([&ready, &copy] {
                ready.fetch_add(1);
                // Spins until all four threads have arrived, so that the releases overlap as
                // closely as possible.
                while (ready.load() < kHolders)
                {
                }
                RValue_Destroy(&copy);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    if (!MemoryManager::PoolsEnabled())
    {
        EXPECT_EQ(MemoryManager::HeapBytesInUse(), heapBefore);
    }
}

TEST(Value, StringFromNullTextHasNullTextAndZeroLength)
{
    TestValue s = NullTextString();
    ASSERT_NE(s->pRefString, nullptr);
    EXPECT_EQ(s->pRefString->m_pText, nullptr);
    EXPECT_EQ(s->pRefString->m_length, 0);
}

TEST(Value, ConstStringPointsAtTextAndReleaseKeepsIt)
{
    static const char kText[] = "constant";
    RValue v;
    v.flags = 0;
    RValue_InitConstString(&v, kText);
    ASSERT_NE(v.pRefString, nullptr);
    // Compares addresses, not contents: a constant string refers to the caller's text without
    // copying it, so that text has to outlive the record.
    EXPECT_EQ(v.pRefString->m_pText, kText);
    EXPECT_TRUE(RefString_IsStatic(v.pRefString));
    EXPECT_EQ(RefString_Length(v.pRefString), 8);
    EXPECT_EQ(v.pRefString->m_refCount, 1);
    // Freeing the static text through the memory manager would fault under
    // the sanitizers; the record alone goes.
    RValue_Destroy(&v);
    EXPECT_EQ(v.pRefString, nullptr);
    EXPECT_STREQ(kText, "constant");

    // The value was cleared by the release above, so it can be initialised again; a null text
    // still yields a record, with length 0.
    RValue_InitConstString(&v, nullptr);
    EXPECT_EQ(v.pRefString->m_pText, nullptr);
    EXPECT_EQ(RefString_Length(v.pRefString), 0);
    RValue_Destroy(&v);
}

TEST(Value, CopyOfInt32CarriesAllEightPayloadBytes)
{
    // The two halves differ, so a copy that carried only the low four bytes, 0x55667788, would
    // fail the comparison.
    TestValue a = Raw(VALUE_INT32, 0x1122334455667788);
    a->flags = 7;
    RValue b;
    RValue_CopyConstruct(&b, a.get());
    EXPECT_EQ(b.v64, 0x1122334455667788);
    EXPECT_EQ(b.flags, 7u);
    EXPECT_EQ(b.kind, VALUE_INT32);
}

TEST(Value, AssignToItselfKeepsTheString)
{
    TestValue s = Str("self");
    // The string has one reference. Releasing the old value before taking the new one would free
    // the very record being assigned.
    RValue_Assign(s.get(), s.get());
    EXPECT_EQ(s->pRefString->m_refCount, 1);
    EXPECT_STREQ(RValue_GetStringText(s.get()), "self");
}

TEST(Value, AssignReleasesOldAndTakesNew)
{
    TestValue a = Str("a");
    TestValue b = Str("b");
    // Good for reading only up to the assignment: a holds the single reference to this record and
    // gives it up there.
    RefString* oldRecord = a->pRefString;
    EXPECT_EQ(oldRecord->m_refCount, 1);
    a = b;
    EXPECT_EQ(a->pRefString, b->pRefString);
    EXPECT_EQ(b->pRefString->m_refCount, 2);
}

TEST(Value, AssigningAnArrayIntoItsOnlyHolderKeepsIt)
{
    TestObjects objects;
    TestValue a = objects.Array({Num(1), Str("x")});
    RefDynamicArrayOfRValue* array = a->pArray;
    ASSERT_EQ(array->m_refCount, 1);
    // Element 0 becomes the array itself: assignment pins the source.
    RValue element;
    RValue_CopyConstruct(&element, a.get());
    // Source and target name the same array. The count is 1 at first and 2 after the copy; the
    // assignment takes one reference and drops one, so it stays 2 until element is destroyed.
    RValue_Assign(a.get(), &element);
    EXPECT_EQ(a->pArray, array);
    EXPECT_EQ(array->m_refCount, 2);
    EXPECT_EQ(array->Length(), 2);
    RValue_Destroy(&element);
    EXPECT_EQ(array->m_refCount, 1);
}

TEST(Value, ArrayCopyAndReleaseCountReferencesAndSetOwner)
{
    TestObjects objects;
    TestValue a = objects.Array({});
    RefDynamicArrayOfRValue* array = a->pArray;
    EXPECT_EQ(array->m_pOwner, nullptr);
    {
        TestValue b = a;
        EXPECT_EQ(array->m_refCount, 2);
    }
    EXPECT_EQ(array->m_refCount, 1);
}

TEST(Value, AssignIntAndFloatReleaseAndKeepFlags)
{
    TestValue s = Str("gone");
    s->flags = 5;
    // Frees the string's reference and stores 3 as a plain number, but leaves flags at 5.
    // RValue_SetString, tested below, resets them to 0 instead.
    RValue_AssignInt(s.get(), 3);
    EXPECT_TRUE(SameValue(s.get(), Num(3).get()));
    EXPECT_EQ(s->flags, 5u);
    // 0.5 is exact in both float and double, so widening does not disturb the comparison.
    RValue_AssignFloat(s.get(), 0.5f);
    EXPECT_TRUE(SameValue(s.get(), Num(0.5).get()));
}

TEST(Value, SetStringFromItsOwnTextIsSafe)
{
    TestValue s = Str("own text");
    s->flags = 3;
    // The argument points into the record that is about to be replaced, so the new text must be
    // taken before the old record is released.
    RefString* record = RValue_SetString(s.get(), RValue_GetStringText(s.get()));
    EXPECT_EQ(record, s->pRefString);
    EXPECT_STREQ(RValue_GetStringText(s.get()), "own text");
    EXPECT_EQ(s->flags, 0u);
}

TEST(Value, SetRefStringCopyLeavesSourceRecordAlone)
{
    TestValue source = Str("caption");
    TestValue v = Num(1);
    // Unlike a value copy, this builds a separate record: the source count stays 1, and destroying
    // v leaves the source text intact.
    RValue_SetRefStringCopy(v.get(), source->pRefString);
    EXPECT_NE(v->pRefString, source->pRefString);
    EXPECT_EQ(source->pRefString->m_refCount, 1);
    EXPECT_STREQ(RValue_GetStringText(v.get()), "caption");
    RValue_Destroy(v.get());
    EXPECT_STREQ(source->pRefString->m_pText, "caption");
    v = Num(0);
    // Copying the value's own record keeps its text alive while it is copied.
    TestValue own = Str("mine");
    RValue_SetRefStringCopy(own.get(), own->pRefString);
    EXPECT_STREQ(RValue_GetStringText(own.get()), "mine");
    RValue_SetRefStringCopy(own.get(), nullptr);
    EXPECT_STREQ(RValue_GetStringText(own.get()), "");
}

// Counts its own destruction in an int supplied by the test, which has to outlive the object.
class CountedObject : public RValueOwnedObject
{
public:
    explicit CountedObject(int* deletions) : m_deletions(deletions) {}
    ~CountedObject() override { ++*m_deletions; }

private:
    int* m_deletions;
};

TEST(Value, OwnedPointerIsDeletedOnlyByDirectFree)
{
    int deletions = 0;
    // The bare struct is taken out of a temporary TestValue, whose end does not delete the object;
    // the zero count below covers that too.
    RValue v = Ptr(new CountedObject(&deletions)).v;
    v.flags = RVALUE_FLAG_OWNED_POINTER;
    RValue_Destroy(&v); // pointers are not a reference-owning kind
    EXPECT_EQ(deletions, 0);
    // RValue_Destroy left the pointer and its flag in place, so this call can still find the
    // object and delete it.
    RValue_Free(&v);
    EXPECT_EQ(deletions, 1);

    CountedObject kept(&deletions);
    RValue borrowed = Ptr(&kept).v;
    // Without the ownership flag RValue_Free must leave the object alone; it lives on the stack,
    // so deleting it would be an error.
    borrowed.flags = 0;
    RValue_Free(&borrowed);
    EXPECT_EQ(deletions, 1);
}

TEST(Value, NewStructAndScriptRefAreObjectValues)
{
    TestObjects objects;
    RValue v;
    v.flags = 0;
    ZqObjectBase* object = RValue_NewStruct(&v);
    objects.Track(object);
    EXPECT_EQ(v.kind, VALUE_OBJECT);
    EXPECT_EQ(v.pObj, object);
    EXPECT_EQ(object->m_objectKind, OBJECT_KIND_STRUCT);
    EXPECT_EQ(object->m_defaultSlotKind, VALUE_UNSET);
    RValue_NewScriptRef(&v);
    objects.Track(v.pObj);
    EXPECT_EQ(v.pObj->m_objectKind, OBJECT_KIND_SCRIPTREF);
    // The value kind is still object; the name "method" comes from the kind of the object it
    // points at.
    EXPECT_STREQ(RValue_KindName(&v), "method");
}

// A string value whose record or text is missing reads as the empty string
// in every reader, never as a crash.
TEST(Value, MissingStringReadsAsEmptyEverywhere)
{
    TestObjects objects;
    // Covers both forms of a missing string: no record at all, and a record whose text pointer is
    // null.
    for (const TestValue& missing : {NullRecordString(), NullTextString()})
    {
        SCOPED_TRACE(missing->pRefString == nullptr ? "null record" : "null text");
        EXPECT_STREQ(RValue_GetStringText(missing.get()), "");
        EXPECT_FALSE(RValue_ToBool(missing.get()));
        EXPECT_EQ(RValue_ToInt32(missing.get()), 0);
        EXPECT_EQ(RValue_ToInt64(missing.get()), 0);
        EXPECT_EQ(RValue_ToReal(missing.get()), 0.0);
        EXPECT_EQ(RValue_ToPointer(missing.get()), 0);

        // Never read again: copying the damaged value and destroying the copy at the end of the
        // round is the check.
        TestValue copy = missing;
        TestValue joined = Str("ab");
        RValue_AddAssign(joined.get(), missing.get());
        EXPECT_STREQ(RValue_GetStringText(joined.get()), "ab");
        TestValue front = missing;
        RValue_AddAssign(front.get(), Str("cd").get());
        EXPECT_STREQ(RValue_GetStringText(front.get()), "cd");
        TestValue repeated = Num(3);
        // A number times a string repeats the string, so three times nothing gives an empty string
        // and not the number 0.
        RValue_MulAssign(repeated.get(), missing.get());
        EXPECT_TRUE(SameValue(repeated.get(), Str("").get()));

        EXPECT_EQ(CompareRValues(missing.get(), Str("").get(), 0, false), 0);
        EXPECT_EQ(CompareRValues(missing.get(), missing.get(), 0, false), 0);
        // A missing string sorts like "", before "a", and swapping the operands flips the sign.
        EXPECT_EQ(CompareRValues(missing.get(), Str("a").get(), 0, false), -1);
        EXPECT_EQ(CompareRValues(Str("a").get(), missing.get(), 0, false), 1);

        TextBuilder builder;
        // Adds no characters at the top level. Inside an array strings are quoted, so the builder
        // ends up holding only the array's text.
        TextBuilder_AppendValue(&builder, missing.get());
        TestValue inArray = objects.Array({missing});
        TextBuilder_AppendValue(&builder, inArray.get());
        EXPECT_STREQ(TextBuilder_Text(&builder), "[ \"\" ]");
        TextBuilder_Free(&builder);

        IBuffer buffer(16, BUFFER_GROW, 1);
        RValue_Serialise(missing.get(), &buffer);
        // Writing moved the position forward; reading has to start from the beginning again.
        buffer.Seek(0, 0);
        RValue back;
        RValue_Deserialise(&back, &buffer);
        EXPECT_TRUE(SameValue(&back, Str("").get()));
        RValue_Destroy(&back);

        TestValue set = Num(1);
        RValue_SetRefStringCopy(set.get(), missing->pRefString);
        EXPECT_STREQ(RValue_GetStringText(set.get()), "");
    }
}
} // namespace
