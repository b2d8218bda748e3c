/*
 * Covers the member storage of runtime objects: access by id and by name, the prototype chain,
 * accessors, reuse through the pools, shared builtin prototypes and the lookup of the dispose
 * method. Member names resolve to ids in global variable tables, and a member is stored under that
 * id. Those tables, the pools and the running flag outlive a single test, so tests that count
 * pooled objects or change the flag have to mind what they find and what they leave behind.
 */
#include "base/support/ProcessState.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/BuiltinStruct.h"
#include "runtime/objects/MemberCellPool.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/objects/PropertyObject.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Registers the name when it has no id yet, unlike Code_Variable_Find_Slot_From_Name, which just
// looks it up.
int32_t Id(const char* name) { return Code_Variable_FindAlloc_Slot_From_Name(nullptr, name); }

void SetNumber(RValue* cell, double d)
{
    // The old content goes first, because a string or object in the cell would otherwise be
    // overwritten without being let go.
    RValue_Destroy(cell);
    cell->flags = 0;
    RValue_FromReal(cell, d);
}

void GetterFortyTwo(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*) { RValue_FromReal(&result, 42.0); }
} // namespace

TEST(ObjectBase, MembersByIdAreAddedFoundOverwrittenAndDeleted)
{
    ZqObjectBase object(0, VALUE_UNSET);
    const int32_t id = Id("obj_hp");
    EXPECT_EQ(object.FindMemberById(id), nullptr);

    // Unlike the lookup above, this creates the cell, unset until something is written to it.
    RValue* cell = object.GetOwnVarSlot(id);
    EXPECT_EQ(RValue_GetKind(cell), VALUE_UNSET);
    SetNumber(cell, 10.0);
    EXPECT_EQ(object.FindMemberById(id), cell);
    SetNumber(object.GetMemberSlot(id), 11.0);
    EXPECT_EQ(object.FindMemberById(id)->real, 11.0);

    // Deleting empties the cell but leaves it in place: the lookup by id still returns it, while
    // HasMember and a second delete treat the member as absent.
    EXPECT_TRUE(object.DeleteMember(id));
    EXPECT_EQ(RValue_GetKind(object.FindMemberById(id)), VALUE_UNSET);
    EXPECT_FALSE(object.HasMember("obj_hp"));
    EXPECT_FALSE(object.DeleteMember(id));
}

TEST(ObjectBase, MembersByNameAreAddedFoundOverwrittenAndDeleted)
{
    ZqObjectBase object(0, VALUE_UNSET);
    EXPECT_EQ(object.FindMemberByName("obj_never_named"), nullptr);
    EXPECT_FALSE(object.HasMember("obj_never_named"));

    object.SetMemberReal("obj_name", 2.5, MEMBER_ENUMERABLE | MEMBER_WRITABLE);
    ASSERT_NE(object.FindMemberByName("obj_name"), nullptr);
    EXPECT_EQ(object.FindMemberByName("obj_name")->real, 2.5);
    EXPECT_EQ(object.FindMemberByName("obj_name")->flags, MEMBER_ENUMERABLE | MEMBER_WRITABLE);
    EXPECT_TRUE(object.HasMember("obj_name"));

    object.SetMemberString("obj_name", "brawl", 7);
    EXPECT_STREQ(RValue_GetStringText(object.FindMemberByName("obj_name")), "brawl");
    // A string member overwritten by its own text stays readable.
    object.SetMemberString("obj_name", RValue_GetStringText(object.FindMemberByName("obj_name")), 7);
    EXPECT_STREQ(RValue_GetStringText(object.FindMemberByName("obj_name")), "brawl");

    object.SetMemberBool("obj_flag", 0x100, 0);
    EXPECT_EQ(object.FindMemberByName("obj_flag")->real, 0.0); // only the low byte counts
    object.SetMemberInt64("obj_big", int64_t{1} << 40, 0);
    EXPECT_EQ(object.FindMemberByName("obj_big")->v64, int64_t{1} << 40);

    EXPECT_TRUE(object.DeleteMemberByName("obj_name"));
    EXPECT_FALSE(object.HasMember("obj_name"));
    EXPECT_EQ(object.GetMemberSlotByName("obj_name"), object.FindMemberById(Id("obj_name")));
}

// A member named like a builtin variable ("x") is stored under the id the
// name resolves to (the builtin's, unless an instance variable of that name
// exists): every by-name operation must find it under that same id.
TEST(ObjectBase, MembersNamedLikeBuiltinsAreFoundWhereTheyWereStored)
{
    // Must run before the members are stored, so that "x" resolves to the builtin's id.
    Variable_BuiltIn_Init();
    ZqObjectBase position(0, VALUE_UNSET);
    TestValue x = Num(12.5);
    position.SetMemberValue("x", x.get(), MEMBER_ENUMERABLE | MEMBER_WRITABLE);
    position.SetMemberReal("y", -3.0, MEMBER_ENUMERABLE | MEMBER_WRITABLE);
    ASSERT_NE(position.FindMemberByName("x"), nullptr);
    EXPECT_EQ(position.FindMemberByName("x")->real, 12.5);
    EXPECT_EQ(position.FindMemberByName("x"), position.FindMemberById(Code_Variable_Find_Slot_From_Name("x")));
    EXPECT_EQ(position.FindMemberByName("y")->real, -3.0);
    // The allocating lookup must return the existing id rather than give the name a second one.
    EXPECT_EQ(Code_Variable_Find_Slot_From_Name("x"), Id("x"));
    EXPECT_TRUE(position.HasMember("x"));
    EXPECT_TRUE(position.DeleteMemberByName("x"));
    EXPECT_FALSE(position.HasMember("x"));
    Variable_BuiltIn_Free();
}

TEST(ObjectBase, NonExtensibleObjectIgnoresSetters)
{
    ZqObjectBase object(0, VALUE_UNSET);
    // Without this flag the setters drop a new member silently, for plain numbers and whole values
    // alike.
    object.m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    object.SetMemberInt("obj_locked", 3, 7);
    TestValue text = Str("x");
    object.SetMemberValue("obj_locked", text.get(), 7);
    EXPECT_FALSE(object.HasMember("obj_locked"));
}

TEST(ObjectBase, PrototypeChainSuppliesItsCellUntilShadowed)
{
    ZqObjectBase grand(0, VALUE_UNSET);
    ZqObjectBase parent(0, VALUE_UNSET);
    ZqObjectBase child(0, VALUE_UNSET);
    parent.m_pPrototype = &grand;
    child.m_pPrototype = &parent;
    const int32_t id = Id("obj_speed");
    SetNumber(grand.GetOwnVarSlot(id), 4.0);

    // Found on the grand-prototype, past a prototype without members.
    EXPECT_EQ(child.GetVarSlot(id), grand.FindMemberById(id));
    // The lookup returned the ancestor's own cell, not a copy, and gave the child none. Writing
    // through it would change the ancestor, so the write below asks for an own cell.
    EXPECT_EQ(child.FindMemberById(id), nullptr);

    SetNumber(child.GetOwnVarSlot(id), 9.0);
    EXPECT_EQ(child.GetVarSlot(id)->real, 9.0);
    EXPECT_EQ(grand.FindMemberById(id)->real, 4.0);

    // Absent everywhere: an own unset cell, found again without a walk.
    const int32_t missing = Id("obj_missing");
    RValue* created = child.GetVarSlot(missing);
    EXPECT_EQ(RValue_GetKind(created), VALUE_UNSET);
    EXPECT_EQ(child.FindMemberById(missing), created);
}

TEST(ObjectBase, AccessorMemberReadsThroughItsGetter)
{
    ZqObjectBase object(0, VALUE_UNSET);
    ZqObjectBase* accessor = Property_Create(nullptr, &GetterFortyTwo, nullptr);
    object.SetMemberObject("obj_prop", accessor, 0);
    RValue* read = object.GetVarSlot(Id("obj_prop"));
    // The getter's result arrives in a different cell, so the accessor stored in the member stays
    // as it was.
    EXPECT_NE(read, object.FindMemberByName("obj_prop"));
    EXPECT_EQ(RValue_GetKind(read), VALUE_REAL);
    EXPECT_EQ(read->real, 42.0);
    accessor->ReleaseToPool(false);
    ZqObjectBase_FreeAllPools();
}

TEST(ObjectBase, ReleasedStructIsReusedEmpty)
{
    // Earlier tests may have left released structs in the pool.
    ZqObjectBase_FreeAllPools();
    ZqObjectBase* prototype = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    ZqObjectBase* object = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    object->m_pPrototype = prototype;
    object->SetMemberReal("obj_a", 1.0, 7);
    object->SetMemberString("obj_b", "text", 7);
    // Measured before the release, so that the difference is what the two members give back, 32
    // bytes together.
    const int64_t freeBefore = MemberCellPool_FreeBytes();

    object->ReleaseToPool(false);
    EXPECT_EQ(ZqObjectBase_PoolCount(OBJECT_KIND_STRUCT), 1);
    if constexpr (MemoryManager::kUsesPools)
    {
        EXPECT_EQ(MemberCellPool_FreeBytes(), freeBefore + 32);
    }

    // With one struct pooled, the allocation must hand out that same object, cleared of its
    // members and prototype and with its flags reset.
    ZqObjectBase* reused = ZqObjectBase_Allocate(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    EXPECT_EQ(reused, object);
    EXPECT_EQ(reused->m_pMembers, nullptr);
    EXPECT_EQ(reused->m_pPrototype, nullptr);
    EXPECT_EQ(reused->m_flags, OBJECT_FLAG_EXTENSIBLE);
    EXPECT_FALSE(reused->HasMember("obj_a"));

    reused->ReleaseToPool(false);
    prototype->ReleaseToPool(false);
    ZqObjectBase_FreeAllPools();
    EXPECT_EQ(ZqObjectBase_PoolCount(OBJECT_KIND_STRUCT), 0);
}

TEST(ObjectBase, PooledObjectGetsItsVariableArrayBack)
{
    ZqObjectBase* object = ZqObjectBase_Allocate(3, VALUE_UNSET, OBJECT_KIND_ACCESSOR_PAIR, true);
    ASSERT_NE(object->m_pVariables, nullptr);
    EXPECT_EQ(RValue_GetKind(&object->m_pVariables[2]), VALUE_UNSET);
    // Gives the release a string to clear, so that leftovers would show up when the object is
    // reused.
    RValue_InitString(object->GetMemberSlot(1), "held");
    object->ReleaseToPool(false);

    // Five variables are asked for where three were before, with another starting kind. The array
    // must have room for them, and the five slots must read undefined whatever they held earlier.
    ZqObjectBase* again = ZqObjectBase_Allocate(5, VALUE_UNDEFINED, OBJECT_KIND_ACCESSOR_PAIR, true);
    EXPECT_EQ(again, object);
    // Stops the test if the array is short, since the loop below would read past its end.
    ASSERT_GE(again->m_variableCapacity, 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RValue_GetKind(&again->m_pVariables[i]), VALUE_UNDEFINED);
    again->ReleaseToPool(false);
    ZqObjectBase_FreeAllPools();
}

namespace
{
// Reads the member "obj_health" of self, so the test sees which self ran.
void GetHealth(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    // The member must already be set on self, since the lookup gives null for an absent one.
    RValue_FromReal(&result, self->FindMemberByName("obj_health")->real * 2.0);
}
} // namespace

TEST(ObjectBase, BuiltinStructsShareOnePrototypeOfAccessors)
{
    static const BuiltinStructAccessor kRows[] = {{"obj_doubled", &GetHealth, nullptr}};
    // Starts null: the first InitBuiltinStruct builds the prototype and stores it here, and the
    // second finds it and reuses it.
    ZqObjectBase* prototype = nullptr;
    ZqObjectBase first(0, VALUE_UNSET);
    ZqObjectBase second(0, VALUE_UNSET);
    first.InitBuiltinStruct(&prototype, "Bus", "BusPrototype", kRows, 1);
    second.InitBuiltinStruct(&prototype, "Bus", "BusPrototype", kRows, 1);
    ASSERT_NE(prototype, nullptr);
    EXPECT_STREQ(prototype->m_pClassName, "BusPrototype");
    EXPECT_STREQ(first.m_pClassName, "Bus");
    EXPECT_EQ(first.m_pPrototype, prototype);
    EXPECT_EQ(second.m_pPrototype, prototype);

    first.SetMemberReal("obj_health", 4.0, 7);
    second.SetMemberReal("obj_health", 10.0, 7);
    const int32_t id = Code_Variable_Find_Slot_From_Name("obj_doubled");
    // One accessor serves both objects and runs with the object being read as self: 4 * 2 = 8 and
    // 10 * 2 = 20.
    EXPECT_EQ(first.GetVarSlot(id)->real, 8.0);
    EXPECT_EQ(second.GetVarSlot(id)->real, 20.0);

    ZqObjectBase* accessor = prototype->FindMemberById(id)->pObj;
    accessor->ReleaseToPool(false);
    delete prototype;
    // Sets the holder back to null through its remembered address, so it has to run while that
    // local variable still exists.
    BuiltinStruct_ForgetPrototypes();
    EXPECT_EQ(prototype, nullptr) << "the holder is cleared for the next run";
    ZqObjectBase_FreeAllPools();
}

TEST(ObjectBase, DisposeMethodIsFoundOnlyWhileTheGameRuns)
{
    ZqObjectBase method(0, VALUE_UNSET);
    ZqObjectBase object(0, VALUE_UNSET);
    ZqObjectBase plain(0, VALUE_UNSET);
    object.SetMemberObject("@@Dispose@@", &method, 0);
    plain.SetMemberReal("@@Dispose@@", 1.0, 0);

    const uint8_t running = g_RunnerProcess.running;
    // The member is there, yet the lookup yields nothing while the flag is 0.
    g_RunnerProcess.running = 0;
    EXPECT_EQ(object.FindDisposeMethod(), nullptr);
    g_RunnerProcess.running = 1;
    ASSERT_NE(object.FindDisposeMethod(), nullptr);
    EXPECT_EQ(object.FindDisposeMethod()->pObj, &method);
    // A number under that name is no method and is not returned.
    EXPECT_EQ(plain.FindDisposeMethod(), nullptr);

    // The member's id belongs to one set of variable tables. New tables
    // (a new game load) may not know the name yet, then give it another id.
    const int32_t oldId = Code_Variable_Find_Slot_From_Name("@@Dispose@@");
    Code_Variable_Init(0, 0, 0);
    ZqObjectBase fresh(0, VALUE_UNSET);
    EXPECT_EQ(fresh.FindDisposeMethod(), nullptr);
    // Fills the new tables with padding names until the ids up to the old one are taken, so the
    // dispose name must land on another. An id remembered from the old tables would then miss the
    // member.
    for (int32_t i = VARIABLE_ID_BASE; i <= oldId; ++i)
        Code_Variable_FindAlloc_Slot_From_Name(nullptr, ("obj_pad" + std::to_string(i)).c_str());
    fresh.SetMemberObject("@@Dispose@@", &method, 0);
    // Confirms that the padding worked; with an equal id the checks below would prove nothing.
    ASSERT_NE(Code_Variable_Find_Slot_From_Name("@@Dispose@@"), oldId);
    ASSERT_NE(fresh.FindDisposeMethod(), nullptr);
    EXPECT_EQ(fresh.FindDisposeMethod()->pObj, &method);
    g_RunnerProcess.running = running;
}
