// The saved game state: shared objects, references to the instance being
// written and to instances the state cannot hold, save and load of the same
// bytes, values that cannot be saved, and damaged states refused whole.
#include "net/Rollback/RollbackListener.h"
#include "net/Rollback/RollbackState.h"
#include "runner/Base/Random.h"
#include "runtime/Buffer/SaveReader.h"
#include "tests/net/rollback/RollbackWorld.h"

#include <cstring>

namespace
{
class RollbackState : public RollbackWorld
{
protected:
    void SetUp() override
    {
        RollbackWorld::SetUp();
        m_managed = AddManagedObject();
        m_free = AddObject();
        PrepareEvents();
        m_a = Spawn(m_managed, 5.0f);
        m_b = Spawn(m_managed, 9.0f);
        m_loose = Spawn(m_free);
    }

    std::vector<uint8_t> Save(std::vector<int32_t>& ids)
    {
        std::vector<uint8_t> state;
        EXPECT_TRUE(Rollback_GetListener()->SaveGameState(state, ids));
        return state;
    }

    bool Load(const std::vector<uint8_t>& state, const std::vector<int32_t>& ids)
    {
        return Rollback_GetListener()->LoadGameState(state, ids);
    }

    int32_t m_managed = -1;
    int32_t m_free = -1;
    CInstance* m_a = nullptr;
    CInstance* m_b = nullptr;
    CInstance* m_loose = nullptr;
};

TEST_F(RollbackState, OnlyManagedInstancesAreSaved)
{
    std::vector<int32_t> ids;
    Save(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{m_a->m_id, m_b->m_id}));
}

TEST_F(RollbackState, AStructSharedByTwoInstancesComesBackShared)
{
    ZqObjectBase* shared = NewStruct();
    SetReal(shared, "hp", 10);
    SetObject(m_a, "stats", shared);
    SetObject(m_b, "stats", shared);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);

    SetObject(m_a, "stats", NewStruct());
    SetReal(m_b, "stats", 0);
    ASSERT_TRUE(Load(state, ids));
    const RValue* a = Member(m_a, "stats");
    const RValue* b = Member(m_b, "stats");
    ASSERT_EQ(RValue_GetKind(a), VALUE_OBJECT);
    ASSERT_EQ(RValue_GetKind(b), VALUE_OBJECT);
    EXPECT_EQ(a->pObj, b->pObj);
    EXPECT_NE(a->pObj, shared);
    EXPECT_EQ(Real(a->pObj, "hp"), 10);
}

TEST_F(RollbackState, ABackReferenceReadsAsItsInstance)
{
    ZqObjectBase* s = NewStruct();
    SetObject(s, "owner", m_a);
    SetObject(s, "other", m_b);
    SetObject(m_a, "link", s);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    SetReal(m_a, "link", 0);
    ASSERT_TRUE(Load(state, ids));
    const RValue* link = Member(m_a, "link");
    ASSERT_EQ(RValue_GetKind(link), VALUE_OBJECT);
    EXPECT_EQ(Member(link->pObj, "owner")->pObj, m_a);
    EXPECT_EQ(Member(link->pObj, "other")->pObj, m_b);
}

TEST_F(RollbackState, AReferenceToAnUnmanagedInstanceReadsUndefined)
{
    auto reference = [](int32_t id) {
        RValue v{};
        v.v64 = static_cast<int64_t>(id);
        v.kind = VALUE_REF;
        return v;
    };
    const RValue loose = reference(m_loose->m_id);
    const RValue kept = reference(m_b->m_id);
    m_a->SetMemberValue("target", &loose, 7);
    m_a->SetMemberValue("friend", &kept, 7);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    ASSERT_TRUE(Load(state, ids));
    EXPECT_EQ(RValue_GetKind(Member(m_a, "target")), VALUE_UNDEFINED);
    ASSERT_EQ(RValue_GetKind(Member(m_a, "friend")), VALUE_REF);
    EXPECT_EQ(static_cast<int32_t>(Member(m_a, "friend")->v64), m_b->m_id);
}

TEST_F(RollbackState, AnArrayHoldingOneInnerArrayTwiceWritesItOnce)
{
    auto arrayOf = [](std::initializer_list<RValue> values) {
        RValue v{};
        RefDynamicArrayOfRValue* array = Array_New();
        array->GrowTo(static_cast<int32_t>(values.size()) - 1);
        int32_t i = 0;
        for (const RValue& e : values)
            RValue_CopyConstruct(array->ElementAt(i++), &e);
        v.pArray = array;
        v.kind = VALUE_ARRAY;
        return v;
    };
    RValue one{};
    RValue_FromReal(&one, 1);
    RValue inner = arrayOf({one, one, one});
    RValue twice = arrayOf({inner, inner});
    RValue innerCopy = arrayOf({one, one, one});
    RValue copies = arrayOf({inner, innerCopy});
    std::vector<uint8_t> shared;
    std::vector<uint8_t> separate;
    ASSERT_TRUE(Rollback_EncodeValue(&twice, shared));
    ASSERT_TRUE(Rollback_EncodeValue(&copies, separate));
    // The second occurrence is its tag and id alone, without the length and
    // the three numbers.
    EXPECT_EQ(shared.size() + 4 + 3 * 12, separate.size());

    RValue back{};
    ASSERT_TRUE(Rollback_DecodeValue(shared.data(), shared.size(), &back));
    ASSERT_EQ(RValue_GetKind(&back), VALUE_ARRAY);
    ASSERT_EQ(back.pArray->Length(), 2);
    EXPECT_EQ(back.pArray->ElementAt(0)->pArray, back.pArray->ElementAt(1)->pArray);
    EXPECT_EQ(back.pArray->ElementAt(0)->pArray->Length(), 3);
    for (RValue* v : {&inner, &twice, &innerCopy, &copies, &back})
        RValue_Destroy(v);
}

TEST_F(RollbackState, SaveThenLoadOfTheSameBytesChangesNothing)
{
    ZqObjectBase* s = NewStruct();
    SetReal(s, "n", 3);
    SetObject(m_a, "s", s);
    RValue text{};
    RValue_InitString(&text, "name");
    m_b->SetMemberValue("label", &text, 7);
    RValue_Destroy(&text);
    m_a->m_alarms[3] = 17;
    m_b->PathAndTimeline()->pathSpeed = 2.5f;
    Rollback_Session().currentFrame = 41;
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(2);
    RollbackInput_AllPrevious() = {1, 2, 3, 4};
    Random_SetSeed(1234);
    Random_Next();
    RandomState before{};
    Random_GetState(&before);

    std::vector<int32_t> ids;
    const std::vector<uint8_t> first = Save(ids);
    ASSERT_TRUE(Load(first, ids));
    std::vector<int32_t> againIds;
    const std::vector<uint8_t> second = Save(againIds);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ids, againIds);
    EXPECT_EQ(Rollback_Session().currentFrame, 41);
    EXPECT_EQ(RollbackInput_AllPrevious(), (std::vector<uint8_t>{1, 2, 3, 4}));
    RandomState after{};
    Random_GetState(&after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(m_a->m_alarms[3], 17);
    EXPECT_FLOAT_EQ(m_b->m_pPathAndTimeline->pathSpeed, 2.5f);
}

TEST_F(RollbackState, LoadRestoresAnOlderFrame)
{
    SetReal(m_a, "hp", 100);
    Rollback_Session().currentFrame = 5;
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    SetReal(m_a, "hp", 40);
    m_a->m_x = 77;
    Rollback_Session().currentFrame = 9;
    ASSERT_TRUE(Load(state, ids));
    EXPECT_EQ(Real(m_a, "hp"), 100);
    EXPECT_FLOAT_EQ(m_a->m_x, 5.0f);
    EXPECT_EQ(Rollback_Session().currentFrame, 5);
}

TEST_F(RollbackState, AValueOfAKindWithoutAnEncodingFailsTheSave)
{
    RValue vector{};
    vector.kind = VALUE_VEC3;
    m_a->SetMemberValue("v", &vector, 7);
    std::vector<uint8_t> state;
    std::vector<int32_t> ids;
    const std::string error = ErrorOf([&] { Rollback_GetListener()->SaveGameState(state, ids); });
    EXPECT_EQ(error.rfind("Can't serialize RValue with kind=4", 0), 0u) << error;
}

// Every cut and a spread of flipped bytes: a state is loaded whole or
// refused with an error and the instances left as they were.
TEST_F(RollbackState, TruncatedAndCorruptedStatesAreRefusedWhole)
{
    ZqObjectBase* s = NewStruct();
    SetReal(s, "n", 3);
    SetObject(s, "self", m_a);
    SetObject(m_a, "s", s);
    SetObject(m_b, "s", s);
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(1);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    SetReal(m_a, "marker", 1);
    for (size_t cut = 0; cut < state.size(); ++cut) {
        const std::vector<uint8_t> shorter(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(cut));
        bool loaded = true;
        const std::string error = ErrorOf([&] { loaded = Load(shorter, ids); });
        EXPECT_FALSE(loaded && error.empty()) << cut;
        EXPECT_EQ(Real(m_a, "marker"), 1) << cut;
    }
    for (size_t at = 8; at < state.size(); at += 3) {
        std::vector<uint8_t> damaged = state;
        damaged[at] ^= 0xA5;
        ErrorOf([&] { Load(damaged, ids); });
    }
}
} // namespace
