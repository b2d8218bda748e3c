// The sequence-element builtins called by name on a room of their own: the
// element's life, its placement with the change flags, and the control of
// the instance that plays it.
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/Sequence_Load.h"
#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/VMString.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/Code_Function.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ValueTestSupport.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Fixture with one room holding one layer, "Ground", and one sequence of length 12 named
// "seq_intro". The tests reach the builtins through the function registry, so a missing
// registration or wrong argument handling fails here too.
class LayerSequenceBuiltinsTest : public ::testing::Test
{
protected:
    // The function table is emptied before Builtins_RegisterLayers fills it, so names left by
    // another test cannot answer in place of the layer builtins. The room must be current before a
    // test runs, since the builtins take no room argument.
    void SetUp() override
    {
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
        // The variable store is made only when none exists yet. The flag remembers that, so
        // TearDown frees just what this fixture made and leaves a store set up elsewhere alone.
        m_ownsVariables = !Code_Variable_MapExists();
        if (m_ownsVariables)
            Code_Variable_Init(0, 0, 0);
        Function_Clear();
        Builtins_RegisterLayers();
        Sequence_FreeAll();
        m_sequence = seqbuild::NewSequence(12.0f);
        m_sequence->name = VM_StrDup("seq_intro");
        Run_CurrentRoom = &m_room;
        m_layer = Layer_Create(&m_room, 100, "Ground");
    }

    // The current-room pointer is cleared first because m_room dies with the fixture. Layers go
    // before sequences, so no element outlives the sequence its instance plays.
    void TearDown() override
    {
        Run_CurrentRoom = nullptr;
        Layer_FreeRoomLayers(&m_room);
        Sequence_FreeAll();
        Function_Clear();
        if (m_ownsVariables)
            Code_Variable_Free();
        g_fFormat2 = m_savedFormat2;
    }

    // Looks the builtin up by name and calls it through its table entry. The arguments are
    // gathered into one contiguous array because a builtin takes a count and a pointer; an empty
    // list arrives as a count of 0.
    TestValue Call(const char* name, std::initializer_list<TestValue> args)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, index)) << name;
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(*a.get());
        TestValue result;
        g_pBuiltinFunctions[index].function(*result.get(), nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        return result;
    }

    // Reads the result's real field without checking its kind, so it suits only builtins that
    // answer with a number.
    double Real(const char* name, std::initializer_list<TestValue> args) { return Call(name, args)->real; }

    // Returns the message of the script exception, or an empty string when the call succeeds.
    // Comparing with a non-empty text therefore also fails if nothing was thrown.
    std::string Error(const char* name, std::initializer_list<TestValue> args)
    {
        try {
            Call(name, args);
        } catch (const ZqTSLException& e) {
            return e.Message();
        }
        return "";
    }

    // A new element of the sequence on "Ground", by a name in other case.
    double Create() { return Real("layer_sequence_create", {Str("gROUND"), Num(5), Num(6), Str("seq_intro")}); }

    CRoom m_room;
    CLayer* m_layer = nullptr;
    CSequence* m_sequence = nullptr;
    bool m_savedFormat2 = false;
    bool m_ownsVariables = false;
};

TEST_F(LayerSequenceBuiltinsTest, CreateFindsTheLayerInAnyCaseAndStartsAnInstance)
{
    const double id = Create();
    ASSERT_GE(id, 0.0);
    EXPECT_EQ(Real("layer_sequence_exists", {Str("ground"), Num(id)}), 1.0);
    EXPECT_EQ(Real("layer_sequence_get_x", {Num(id)}), 5.0);
    EXPECT_EQ(Real("layer_sequence_get_y", {Num(id)}), 6.0);
    EXPECT_EQ(Real("layer_sequence_get_length", {Num(id)}), 12.0);
    // The argument is the index of the sequence, not an element or instance id. Asking for index +
    // 1 shows that the answer depends on which sequence is playing.
    EXPECT_TRUE(Call("sequence_instance_exists", {Num(m_sequence->index)})->real != 0.0);
    EXPECT_FALSE(Call("sequence_instance_exists", {Num(m_sequence->index + 1)})->real != 0.0);
    const TestValue instance = Call("layer_sequence_get_instance", {Num(id)});
    ASSERT_EQ(RValue_GetKind(instance.get()), static_cast<uint32_t>(VALUE_OBJECT));
    EXPECT_EQ(instance->pObj->m_objectKind, OBJECT_KIND_SEQUENCE_INSTANCE);
    const TestValue sequence = Call("layer_sequence_get_sequence", {Num(id)});
    EXPECT_EQ(sequence->pObj, m_sequence);
    // By index and by the sequence object too.
    EXPECT_GE(Real("layer_sequence_create", {Num(m_layer->id), Num(0), Num(0), Num(m_sequence->index)}), 0.0);
    // With the name used by Create, this covers three ways to give the sequence: name, index and
    // object. The layer is given by id here instead of by name.
    EXPECT_GE(Real("layer_sequence_create", {Num(m_layer->id), Num(0), Num(0), Object(m_sequence)}), 0.0);
}

TEST_F(LayerSequenceBuiltinsTest, MissingLayersAndSequencesAreErrors)
{
    // Each of these two calls has one bad argument and a valid other one, so each message is tied
    // to a single cause. The first message ends in a newline and the second does not.
    EXPECT_EQ(Error("layer_sequence_create", {Str("Ground"), Num(0), Num(0), Str("seq_none")}),
              "layer_sequence_create() - couldn't find specified sequence\n");
    EXPECT_EQ(Error("layer_sequence_create", {Str("Sky"), Num(0), Num(0), Str("seq_intro")}),
              "layer_sequence_create() - could not find specified layer in current room");
    // A failed create must not leave a half-made element on the layer.
    EXPECT_EQ(m_layer->elements.count, 0);
    EXPECT_EQ(Error("layer_sequence_get_x", {}), "layer_sequence_get_x() - wrong number of arguments");
}

TEST_F(LayerSequenceBuiltinsTest, TheHeadIsKeptWithinTheSequence)
{
    const double id = Create();
    // With a length of 12, -5 is raised to 0, 40 is lowered to 12, and 3.5 is kept with its
    // fraction.
    Call("layer_sequence_headpos", {Num(id), Num(-5)});
    EXPECT_EQ(Real("layer_sequence_get_headpos", {Num(id)}), 0.0);
    Call("layer_sequence_headpos", {Num(id), Num(40)});
    EXPECT_EQ(Real("layer_sequence_get_headpos", {Num(id)}), 12.0);
    Call("layer_sequence_headpos", {Num(id), Num(3.5)});
    EXPECT_EQ(Real("layer_sequence_get_headpos", {Num(id)}), 3.5);
}

TEST_F(LayerSequenceBuiltinsTest, PlayRestartsAFinishedInstanceFromTheEndItLeaves)
{
    const double id = Create();
    // Goes from element id to element to playing instance, so the test can set the finished flag
    // directly instead of running the sequence to its end.
    CSequenceInstance* instance =
        SequenceManager::GetInstance(static_cast<CLayerSequenceElement*>(Layer_FindElement(&m_room, static_cast<int32_t>(id), nullptr))->instanceId);
    ASSERT_NE(instance, nullptr);
    Call("layer_sequence_pause", {Num(id)});
    EXPECT_EQ(Real("layer_sequence_is_paused", {Num(id)}), 1.0);
    instance->finished = true;
    // Only the sign of the direction is kept: -3 is stored as -1.
    Call("layer_sequence_headdir", {Num(id), Num(-3)});
    EXPECT_EQ(Real("layer_sequence_get_headdir", {Num(id)}), -1.0);
    Call("layer_sequence_play", {Num(id)});
    EXPECT_EQ(Real("layer_sequence_is_paused", {Num(id)}), 0.0);
    EXPECT_EQ(Real("layer_sequence_is_finished", {Num(id)}), 0.0);
    // Playing backwards restarts at 11, the length of 12 less 1, and not at 12 itself.
    EXPECT_EQ(Real("layer_sequence_get_headpos", {Num(id)}), 11.0);
    instance->finished = true;
    Call("layer_sequence_headdir", {Num(id), Num(0)}); // 0 leaves the direction
    Call("layer_sequence_headdir", {Num(id), Num(2)});
    Call("layer_sequence_play", {Num(id)});
    // The direction is positive again, so the same restart now begins at 0.
    EXPECT_EQ(Real("layer_sequence_get_headpos", {Num(id)}), 0.0);
    Call("layer_sequence_speedscale", {Num(id), Num(2.5)});
    EXPECT_EQ(Real("layer_sequence_get_speedscale", {Num(id)}), 2.5);
}

TEST_F(LayerSequenceBuiltinsTest, PlacementSettersMarkTheirChangeAndRefuseOtherElements)
{
    const double id = Create();
    auto* element = static_cast<CLayerSequenceElement*>(Layer_FindElement(&m_room, static_cast<int32_t>(id), nullptr));
    Call("layer_sequence_angle", {Num(id), Num(90)});
    // Comparing the whole value also shows that creating the element at (5, 6) left no change flag
    // set.
    EXPECT_EQ(element->changeFlags, 0x100u);
    Call("layer_sequence_x", {Num(id), Num(7)});
    Call("layer_sequence_yscale", {Num(id), Num(2)});
    // Flags add up until something clears them: the angle's 0x100 is still there beside the two
    // new bits.
    EXPECT_EQ(element->changeFlags, 0x100u | 0x4000u | 0x8000u);
    EXPECT_EQ(Real("layer_sequence_get_angle", {Num(id)}), 90.0);
    EXPECT_EQ(Real("layer_sequence_get_yscale", {Num(id)}), 2.0);

    // A sprite element gives an id that is valid in the room but of the wrong kind for the
    // sequence setters.
    CLayerSpriteElement* sprite = Layer_NewSpriteElement();
    const int32_t spriteId = Layer_AddElement(&m_room, m_layer, sprite, true);
    {
        // A wrong kind of element is reported on the console and answered with -1; nothing is
        // thrown. The block limits the capture to this one call.
        ConsoleCapture capture(g_pMainConsole);
        EXPECT_EQ(Real("layer_sequence_x", {Num(spriteId), Num(3)}), -1.0);
        EXPECT_EQ(capture.Text(), "layer_sequence_x() - invalid sequence element specified");
    }
    EXPECT_EQ(sprite->x, 0.0f);
    EXPECT_EQ(Real("layer_sequence_exists", {Str("Ground"), Num(spriteId)}), 0.0);
    // Destroy takes an element of any kind.
    Call("layer_sequence_destroy", {Num(spriteId)});
    EXPECT_EQ(Layer_FindElement(&m_room, spriteId, nullptr), nullptr);
}

TEST_F(LayerSequenceBuiltinsTest, ControlsOfNothingAnswerTheirDefaults)
{
    // -1 is a real direction, so it cannot stand for a missing element here; the default is 1. The
    // head position and the finished state do use -1.
    EXPECT_EQ(Real("layer_sequence_get_headdir", {Num(999)}), 1.0);
    EXPECT_EQ(Real("layer_sequence_get_headpos", {Num(999)}), -1.0);
    EXPECT_EQ(Real("layer_sequence_is_finished", {Num(999)}), -1.0);
    // A missing layer is a plain 0 for this query, while layer_sequence_create throws for it.
    EXPECT_EQ(Real("layer_sequence_exists", {Str("Sky"), Num(0)}), 0.0);
}

TEST_F(LayerSequenceBuiltinsTest, DestroyRemovesTheElementAndItsInstance)
{
    const double id = Create();
    // The instance id is read before the destroy, since the element that holds it is gone
    // afterwards.
    const int32_t instanceId =
        static_cast<CLayerSequenceElement*>(Layer_FindElement(&m_room, static_cast<int32_t>(id), nullptr))->instanceId;
    Call("layer_sequence_destroy", {Num(id)});
    EXPECT_EQ(Layer_FindElement(&m_room, static_cast<int32_t>(id), nullptr), nullptr);
    EXPECT_EQ(SequenceManager::GetInstance(instanceId), nullptr);
    EXPECT_FALSE(Call("sequence_instance_exists", {Num(m_sequence->index)})->real != 0.0);
}
} // namespace
