// The worked example of game/README.md: a character's events written in the
// expression layer (its Create event, the user event that builds its
// animation table from struct literals, its Step event) and a test that runs
// them on an instance in the demo game's first room. The events borrow the
// code entries of o_enemy00a for their frames, statics and literal
// constructors.
#include "game/Module/GameLayer.h"
#include "tests/game/DemoRoom.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

const GameString kStand("stand");
const GameString kPunch("punch");

// Create: the state machine and the collision mask.
void Example_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy00a_Create_0, self, other);
    auto& me = f.me;
    f.Line(2); f.Script(tsl_Script_anim_init);
    f.Line(3); f.Script(tsl_Script_set_mask, 37);
    f.Line(4); me[g_var_hp] = 40;
}

// User event 1: every state with its user event, frames and frame ends.
void Example_AnimationTable(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy00a_Other_11, self, other);
    f.Line(2); f.Script(tsl_Script_anim_add, kStand, f.Struct(g_var____struct___21, CODE_Script____struct___21_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kPunch, f.Struct(g_var____struct___22, CODE_Script____struct___22_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(12, 13, 12)}, {g_var_time, f.Array(8, 16, 22)}}));
}

// Step: one step of the state machine; a punch costs hit points while it
// shows its middle frame.
void Example_Step(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy00a_Step_0, self, other);
    auto& me = f.me;
    f.Line(2); f.Script(tsl_Script_anim_update);
    f.Line(3); if (me[g_var_anim] == kPunch && me[g_var_image_index] == 13) me[g_var_hp] = Math_Max(0, me[g_var_hp] - 1);
}

using GameLayerExampleTest = DemoRoomTest;

TEST_F(GameLayerExampleTest, APunchShowsItsFramesAndCostsHitPointsOnTheMiddleOne)
{
    CInstance* c = Spawn(OBJ_o_enemy00a, 100, 90);
    ASSERT_NE(c, nullptr);
    Example_Create(c, c);
    Example_AnimationTable(c, c);
    ScopedValue ignored;
    RValue punch = kPunch.Value();
    Run(tsl_Script_anim_switch, c, {&punch}, &ignored.value);

    // Frame k ends when the state time reaches time[k]: 12 for steps 1-7,
    // 13 for 8-15, 12 for 16-21, and 12 again from step 22 (the wrap).
    const auto me = [&](const VariableSlotRecord& slot) { return GameVariable(c, slot, nullptr, true).Real(); };
    for (int step = 1; step <= 22; ++step) {
        SCOPED_TRACE(step);
        Example_Step(c, c);
        const double frame = step >= 8 && step < 16 ? 13 : 12;
        EXPECT_TRUE(GameEqual(me(g_var_image_index), frame));
    }
    EXPECT_TRUE(GameEqual(me(g_var_hp), 40 - 8));
    EXPECT_TRUE(GameEqual(me(g_var_anim_time), 0));
    EXPECT_TRUE(GameEqual(me(g_var_hw), 8.5)); // the mask's half width
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README shows this file's example as it stands: every line from the
// string constants to the end of the test, indented by four spaces.
TEST(GameLayerExampleText, TheReadmeShowsThisExample)
{
    const std::string readme = FileText(BM_SOURCE_DIR "/game/README.md");
    std::istringstream source(FileText(BM_SOURCE_DIR "/tests/game/GameLayerExampleTest.cpp"));
    std::string line;
    bool inExample = false;
    int shown = 0;
    while (std::getline(source, line)) {
        if (line.rfind("const GameString kStand", 0) == 0)
            inExample = true;
        if (!inExample || line.empty() || line.rfind("using ", 0) == 0)
            continue;
        EXPECT_NE(readme.find("    " + line + "\n"), std::string::npos) << line;
        ++shown;
        if (line == "}" && shown > 40)
            break;
    }
    EXPECT_GT(shown, 40);
}

} // namespace
