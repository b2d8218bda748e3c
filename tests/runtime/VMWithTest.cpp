// With blocks outside a room: a struct as the block's self, targets with
// nothing to visit, leaving a block early, the targets that are errors, and
// the self and other the code after a block over an object's instances sees.
// Blocks over all instances of a room run in the listing sample game.
#include "tests/runtime/BytecodeBlock.h"

#include "runtime/code/CurrentSelf.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Bytecode.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <gmock/gmock.h>

namespace {

constexpr uint32_t kStructForm = 0x00800000u;
constexpr uint32_t kLeaveEarly = 0x00F00000u;

// Pushes the struct {a: 7}.
constexpr const char* kStruct = "push.d 7\nconv.d.v\npush.s \"a\"\nconv.s.v\ncall.i @@NewObject@@ #2\n";

class VMWith : public BytecodeTest
{
protected:
    // Sets bits in the instruction word at the byte offset.
    static void Mark(BytecodeBlock& block, int32_t offset, uint32_t bits)
    {
        uint8_t* word = block.Code().m_pBytecode->m_pCode + offset;
        uint32_t value;
        std::memcpy(&value, word, 4);
        value |= bits;
        std::memcpy(word, &value, 4);
    }

    static double RunBlock(BytecodeBlock& block, ZqObjectBase* self = nullptr, ZqObjectBase* other = nullptr)
    {
        RValue result = block.Run({}, self, other);
        const double value = RValue_GetKind(&result) == VALUE_REAL ? result.real : -1;
        RValue_Destroy(&result);
        return value;
    }
};

TEST_F(VMWith, StructFormMakesTheStructSelf)
{
    // The body returns self.a from inside the block.
    BytecodeBlock block(std::string(kStruct) + "pushenv end\nstart:\npush.v $a$ #-1\nret.v\nend:\npopenv start\nexit.i");
    Mark(block, 36, kStructForm);
    EXPECT_EQ(RunBlock(block), 7.0);
}

TEST_F(VMWith, NothingToVisitSkipsTheBodyAndKeepsTheStack)
{
    for (const char* target : {"push.i -4\n", "push.i 100099\n", "push.i 42\n"})
    {
        BytecodeBlock block(std::string("push.d 1\nconv.d.v\n") + target +
                            "pushenv end\nstart:\npush.d 99\nconv.d.v\nret.v\nend:\npopenv start\nret.v");
        EXPECT_EQ(RunBlock(block), 1.0) << target;
    }
}

TEST_F(VMWith, LeavingEarlyDropsTheSavedScope)
{
    BytecodeBlock block(std::string("push.d 1\nconv.d.v\n") + kStruct +
                        "pushenv end\nstart:\npopenv start\nret.v\nend:\npopenv start\nexit.i");
    Mark(block, 52, kStructForm);
    Mark(block, 56, kLeaveEarly);
    EXPECT_EQ(RunBlock(block), 1.0);
}

// What a builtin called from a block sees: its self and other, and the
// current self that the builtins without a self argument use.
struct Seen
{
    ZqObjectBase* self;
    ZqObjectBase* other;
    ZqObjectBase* current;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> s_seen;

void Probe(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue*)
{
    s_seen.push_back({self, other, g_pCurrentSelf});
    RValue_FromReal(&result, 0);
}

struct ScopeCase
{
    const char* name;
    int targets;     // instances of the block's object: one, two and three use each layout of the saved scope
    bool leaveEarly; // the first pass leaves the block, as a break does
};

class VMWithScope : public VMWith, public ::testing::WithParamInterface<ScopeCase>
{
protected:
    void SetUp() override
    {
        VMWith::SetUp();
        AddBuiltinOnce("vm_test_with_probe", Probe, 0);
        s_seen.clear();
        Object_Init();
        const int32_t callers = Object_Add();
        m_objectIndex = Object_Add();
        m_self = NewInstance(100201, callers);
        m_other = NewInstance(100202, callers);
        for (int i = 0; i < GetParam().targets; ++i)
            m_targets.push_back(NewInstance(100211 + i, m_objectIndex));
    }

    void TearDown() override
    {
        Object_FreeAll();
        Instance_DeleteAll();
        VMWith::TearDown();
    }

    static CInstance* NewInstance(int32_t id, int32_t objectIndex)
    {
        auto* instance = new CInstance(0, 0, id, objectIndex, false);
        Instance_IdTable().Insert(instance->m_id, instance);
        instance->m_pObject->AddInstance(instance);
        return instance;
    }

    // Byte offset of the nth instruction with the opcode.
    static int32_t OffsetOf(BytecodeBlock& block, uint8_t opcode, int nth)
    {
        const VMBuffer& code = *block.Code().m_pBytecode;
        for (int32_t at = 0; at < code.m_length;)
        {
            uint32_t word;
            std::memcpy(&word, code.m_pCode + at, 4);
            if (word >> 24 == opcode && nth-- == 0)
                return at;
            at += VM_InstructionSize(word);
        }
        ADD_FAILURE() << "no such instruction";
        return 0;
    }

    int32_t m_objectIndex = -1;
    CInstance* m_self = nullptr;
    CInstance* m_other = nullptr;
    std::vector<ZqObjectBase*> m_targets;
};

constexpr uint8_t kPopEnv = 0xBB;

TEST_P(VMWithScope, TheCodeAfterTheBlockRunsWithTheCallersSelfAndOther)
{
    const ScopeCase& c = GetParam();
    // A value below the saved scope, returned after the block; the body
    // leaves through the popenv that breaks out, or runs to the one that loops.
    // The break's branch field holds the mark, not a target: it points
    // forward so that no sign bits mix with the mark.
    BytecodeBlock block("push.d 1\nconv.d.v\npush.i " + std::to_string(m_objectIndex) +
                        "\npushenv end\nstart:\ncall.i vm_test_with_probe #0\npopz.v\n" +
                        (c.leaveEarly ? "popenv after\nb after\n" : "") +
                        "end:\npopenv start\nafter:\ncall.i vm_test_with_probe #0\npopz.v\nret.v");
    if (c.leaveEarly)
        Mark(block, OffsetOf(block, kPopEnv, 0), kLeaveEarly);
    EXPECT_EQ(RunBlock(block, m_self, m_other), 1.0);

    ASSERT_EQ(s_seen.size(), (c.leaveEarly ? 1u : m_targets.size()) + 1);
    std::vector<ZqObjectBase*> visited;
    for (size_t i = 0; i + 1 < s_seen.size(); ++i)
    {
        EXPECT_EQ(s_seen[i].other, m_self) << "pass " << i;
        EXPECT_EQ(s_seen[i].current, s_seen[i].self) << "pass " << i;
        visited.push_back(s_seen[i].self);
    }
    if (c.leaveEarly)
        EXPECT_THAT(m_targets, ::testing::Contains(visited[0]));
    else
        EXPECT_THAT(visited, ::testing::UnorderedElementsAreArray(m_targets));
    EXPECT_EQ(s_seen.back(), (Seen{m_self, m_other, m_self}));
}

const ScopeCase kScopeCases[] = {
    {"OneTarget", 1, false},       {"TwoTargets", 2, false},       {"ThreeTargets", 3, false},
    {"OneTargetBreak", 1, true},   {"TwoTargetsBreak", 2, true},   {"ThreeTargetsBreak", 3, true},
};

INSTANTIATE_TEST_SUITE_P(Targets, VMWithScope, ::testing::ValuesIn(kScopeCases),
                         [](const ::testing::TestParamInfo<ScopeCase>& p) { return std::string(p.param.name); });

TEST_F(VMWith, LocalsGlobalsAndNonStructsAreNoTargets)
{
    g_ErrorsSilenced = 1;
    for (const char* listing : {"push.i -7\npushenv end\nend:\npopenv end", "push.i -5\npushenv end\nend:\npopenv end",
                                "push.d 1\nconv.d.v\npushenv end\nend:\npopenv end"})
    {
        g_ErrorRaised = 0;
        BytecodeBlock block(listing);
        if (std::string(listing).rfind("push.d", 0) == 0)
            Mark(block, 16, kStructForm);
        RValue result = block.Run();
        EXPECT_EQ(g_ErrorRaised, 1) << listing;
        RValue_Destroy(&result);
    }
}

} // namespace
