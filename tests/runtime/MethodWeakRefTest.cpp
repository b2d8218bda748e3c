/*
 * Exercises method values, weak references and the garbage collector's root container directly on
 * the runtime objects, without running a script. A recording native function stores the self it
 * was called with in a file-wide pointer, which the binding test reads after the call. The weak
 * reference tests share a fixture that sets both sides of the link together. Objects are released
 * by hand, and the order of those releases is part of what is tested.
 */
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/MethodCall.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/objects/PropertyObject.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
ZqObjectBase* g_seenSelf = nullptr;

RValue* RecordSelf(ZqObjectBase* self, ZqObjectBase* /*other*/, RValue* result, int /*argc*/, RValue** /*args*/)
{
    g_seenSelf = self;
    return result;
}

// Passes self as both self and other. The method remains the caller's to release.
void CallNative(CScriptRef* method, ZqObjectBase* self)
{
    TestValue callee = Object(method);
    TestValue result;
    CallMethodValue(self, self, result.get(), 0, callee.get(), nullptr);
}

// Goes through the accessor's getter, so the result is the current target or undefined, not the
// accessor itself.
const RValue* ReadRef(CWeakRef* weak) { return weak->GetVarSlot(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "ref")); }

// A weak reference and the accessor behind its "ref", released together.
struct WeakRefFixture
{
    // Must be declared before the accessor, whose initializer already reads through it.
    CWeakRef* weak = new CWeakRef();
    ZqObjectBase* accessor = weak->FindMemberByName("ref")->pObj;

    ~WeakRefFixture()
    {
        // The accessor was looked up at construction, so releasing the weak reference first does
        // not lose it. The pools are freed last, once both objects have been released.
        weak->ReleaseToPool(false);
        accessor->ReleaseToPool(false);
        ZqObjectBase_FreeAllPools();
    }
    void Target(ZqObjectBase* target)
    {
        // The link has two halves: the weak reference stores its target, and the target lists the
        // weak reference so that its release can clear that pointer.
        weak->SetTarget(target);
        ZqObjectBase::AddWeakRef(target, weak);
    }
};
} // namespace

TEST(MethodValue, BoundMethodRunsWithItsObjectAsSelf)
{
    ZqObjectBase bound(0, VALUE_UNSET);
    ZqObjectBase caller(0, VALUE_UNSET);
    auto* method = new CScriptRef();
    EXPECT_EQ(method->m_objectKind, OBJECT_KIND_SCRIPTREF);
    ASSERT_NE(method->m_pPrototype, nullptr);
    EXPECT_STREQ(method->m_pPrototype->m_pClassName, "[[Method]]");
    EXPECT_EQ(method->m_pPrototype, CScriptRef::GetPrototype());
    method->m_pNativeEntry = &RecordSelf;

    CallNative(method, &caller);
    EXPECT_EQ(g_seenSelf, &caller);

    // Once bound, the object stored here wins over the self passed to the call. Pointer and kind
    // are set together, as the kind marks the field as holding an object.
    method->m_boundSelf.pObj = &bound;
    method->m_boundSelf.kind = VALUE_OBJECT;
    CallNative(method, &caller);
    EXPECT_EQ(g_seenSelf, &bound);
    method->ReleaseToPool(false);
}

// The "toString" every method inherits, called on the method as scripts do.
static std::string MethodText(CScriptRef* method)
{
    TestValue toString;
    JS_GetPropertyValue(method, toString.get(), "toString");
    TestValue text;
    EXPECT_EQ(Method_Call(method, text.get(), toString.get(), 0, nullptr), 0);
    // A result of another kind turns into a marker that fails the comparison, instead of being
    // read as text.
    return RValue_GetKind(text.get()) == VALUE_STRING ? RValue_GetStringText(text.get()) : "<no text>";
}

TEST(MethodValue, ToStringNamesTheMethodWhenItHasAName)
{
    const RValue* member = CScriptRef::GetPrototype()->FindMemberByName("toString");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->flags, MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
    ASSERT_EQ(RValue_GetKind(member), VALUE_OBJECT);
    const RValue* length = member->pObj->FindMemberByName("length");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(RValue_GetKind(length), VALUE_REAL);
    EXPECT_EQ(length->real, 0.0);

    // A null name and an empty one both give the bare word.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {{nullptr, "function"}, {"", "function"}, {"tsl_Script_jump", "function tsl_Script_jump"}};
    for (const auto& c : cases)
    {
        auto* method = new CScriptRef();
        method->m_pName = c.name;
        EXPECT_EQ(MethodText(method), c.text) << (c.name ? c.name : "(no name)");
        method->ReleaseToPool(false);
    }
}

TEST(MethodValue, BoundCopyKeepsNameClassAndConstructorFlag)
{
    ZqObjectBase bound(0, VALUE_UNSET);
    auto* method = new CScriptRef();
    method->m_pName = "tsl_Script_Hero";
    method->m_pClassName = "method";
    method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    // The copy carries over name, class, constructor flag and prototype, has its own bound self,
    // and is released separately from the original.
    CScriptRef* copy = method->CopyBoundTo(&bound);
    EXPECT_STREQ(copy->m_pName, "tsl_Script_Hero");
    EXPECT_STREQ(copy->m_pClassName, "method");
    EXPECT_EQ(copy->m_pPrototype, CScriptRef::GetPrototype());
    EXPECT_NE(copy->m_flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
    EXPECT_EQ(copy->BoundSelf(), &bound);
    EXPECT_EQ(MethodText(copy), "function tsl_Script_Hero");
    copy->ReleaseToPool(false);
    method->ReleaseToPool(false);
}

TEST(WeakRef, ReadsItsTargetUntilTheTargetIsFreed)
{
    WeakRefFixture f;
    EXPECT_EQ(f.weak->m_objectKind, OBJECT_KIND_WEAKREF);
    EXPECT_STREQ(f.weak->m_pClassName, "WeakRef");
    EXPECT_EQ(RValue_GetKind(ReadRef(f.weak)), VALUE_UNDEFINED);

    ZqObjectBase* target = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    f.Target(target);
    EXPECT_EQ(target->m_weakRefCount, 1u);
    const RValue* alive = ReadRef(f.weak);
    ASSERT_EQ(RValue_GetKind(alive), VALUE_OBJECT);
    EXPECT_EQ(alive->pObj, target);

    // Clears the weak reference's pointer as well; the target must not be touched after this line.
    target->ReleaseToPool(false);
    EXPECT_EQ(f.weak->m_pTarget, nullptr);
    EXPECT_EQ(RValue_GetKind(ReadRef(f.weak)), VALUE_UNDEFINED);
}

TEST(WeakRef, RetargetingLeavesTheOldTargetsList)
{
    WeakRefFixture f;
    ZqObjectBase* first = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    ZqObjectBase* second = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    f.Target(first);
    f.Target(second);
    EXPECT_EQ(first->m_weakRefCount, 0u);
    EXPECT_EQ(second->m_weakRefCount, 1u);

    // The first target no longer lists the weak reference, so its release must leave the new link
    // alone.
    first->ReleaseToPool(false);
    EXPECT_EQ(f.weak->m_pTarget, second);
    EXPECT_EQ(ReadRef(f.weak)->pObj, second);
    // Freeing the weak reference first takes it off its target's list.
    second->ReleaseToPool(false);
}

TEST(WeakRef, FreeingTheWeakRefDetachesItFromItsTarget)
{
    ZqObjectBase target(0, VALUE_UNSET);
    {
        // The inner scope destroys the fixture while the target is still alive, so the target's
        // count can be read afterwards.
        WeakRefFixture f;
        f.Target(&target);
    }
    EXPECT_EQ(target.m_weakRefCount, 0u);
}

TEST(WeakRef, IndexingRefReportsItIsNoArray)
{
    WeakRefFixture f;
    TestValue index = Int64(0);
    TestValue out;
    EXPECT_EQ(ReportedError([&] { Property_Get(f.accessor, nullptr, out.get(), index.get()); }),
              "trying to index a property which is not an array");
}

TEST(RootContainer, HoldsObjectsAndShrinksNeverBelowEight)
{
    ZqObjectBase* objects[64];
    for (ZqObjectBase*& o : objects)
        o = new ZqObjectBase(0, VALUE_UNSET);
    GC_AddToRootContainer(objects[0]); // no container yet: nothing happens

    g_pGCRootContainer = new GCObjectContainer();
    EXPECT_EQ(g_pGCRootContainer->m_objectKind, OBJECT_KIND_CONTAINER);
    EXPECT_EQ(g_pGCRootContainer->m_pObjects->Capacity(), 8);
    for (ZqObjectBase* o : objects)
        GC_AddToRootContainer(o);
    ObjectSet* set = g_pGCRootContainer->m_pObjects;
    EXPECT_EQ(set->Count(), 64);
    EXPECT_EQ(*set->FindValue(objects[5]), objects[5]);
    const int grown = set->Capacity();

    // Removing 40 of 64 leaves 24, and the removals themselves must give capacity back.
    for (int i = 0; i < 40; ++i)
        GC_RemoveFromRootContainer(objects[i]);
    EXPECT_EQ(set->Count(), 24);
    EXPECT_LT(set->Capacity(), grown);
    EXPECT_EQ(set->Find(objects[3]), nullptr);
    EXPECT_NE(set->Find(objects[50]), nullptr);
    for (int i = 40; i < 64; ++i)
        GC_RemoveFromRootContainer(objects[i]);
    EXPECT_EQ(set->Count(), 0);
    EXPECT_EQ(set->Capacity(), 8);

    // The container goes before the objects it points to, and the global returns to null, the
    // state in which adding a root does nothing.
    g_pGCRootContainer->ReleaseToPool(false);
    g_pGCRootContainer = nullptr;
    for (ZqObjectBase* o : objects)
        delete o;
}
