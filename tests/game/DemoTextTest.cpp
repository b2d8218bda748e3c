// The text and fade functions of the script file "common" in the running
// demo game: fonts and alignment they leave behind, the draw alpha after a
// fade, their errors, and a room picture with text drawn through them.
#include "game/Module/GameAssets.h"
#include "game/Module/GameCall.h"
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameString.h"
#include "graphics/backend/DrawState.h"
#include "graphics/text/TextState.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/game/DemoPicture.h"
#include "tests/game/DemoRoom.h"
#include "tests/graphics/backend/ReferenceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DemoTextTest : public DemoRoomTest
{
protected:
    double ViewFont(const VariableSlotRecord& slot)
    {
        ScopedValue font;
        const RValue view = GameCall_Real(OBJ_o_view);
        GameCall_GetOf(&view, slot, &font.value);
        return font.value.real;
    }

    // Calls the function with a text as third argument after two numbers
    // and with further numbers; the runtime's error message, or "".
    std::string Text(const VariableSlotRecord& function, std::vector<double> numbers, const char* text)
    {
        std::vector<RValue> values;
        for (double n : numbers)
            values.push_back(GameCall_Real(n));
        RValue string;
        string.flags = 0;
        RValue_InitString(&string, text);
        std::vector<RValue*> args;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i == 2)
                args.push_back(&string);
            args.push_back(&values[i]);
        }
        if (values.size() <= 2)
            args.push_back(&string);
        ScopedValue result;
        std::string error;
        try {
            CallMethodValue(m_global, m_global, &result.value, static_cast<int>(args.size()),
                            m_global->GetVarSlot(function.id), args.data());
        } catch (const ZqTSLException& e) {
            error = e.Message();
        }
        RValue_Free(&string);
        return error;
    }
};

TEST_F(DemoTextTest, TheLatinAndChineseVariantsLeaveTheirFontCurrent)
{
    ASSERT_GE(ViewFont(g_var_en), 0);
    ASSERT_GE(ViewFont(g_var_zh), 0);
    EXPECT_EQ(Text(g_var_show_en_text, {10, 20}, "HITS"), "");
    EXPECT_EQ(Text_GetFont(), ViewFont(g_var_en));
    EXPECT_EQ(Text(g_var_show_zh_text, {10, 20}, "HITS"), "");
    EXPECT_EQ(Text_GetFont(), ViewFont(g_var_zh));
    EXPECT_EQ(Text(g_var_show_en_shadow_text, {10, 20}, "HITS"), "");
    EXPECT_EQ(Text_GetFont(), ViewFont(g_var_en));
    EXPECT_EQ(Text(g_var_show_zh_shadow_text, {10, 20}, "HITS"), "");
    EXPECT_EQ(Text_GetFont(), ViewFont(g_var_zh));
}

TEST_F(DemoTextTest, AnAlignmentOtherThanLeftIsUsedOnceThenLeftIsSet)
{
    const struct
    {
        const VariableSlotRecord* function;
        double halign;
        int32_t before, after;
    } cases[] = {
        {&g_var_show_en_text, 0, 1, 1},        {&g_var_show_en_text, 2, 1, 0},
        {&g_var_show_en_shadow_text, 0, 2, 2}, {&g_var_show_en_shadow_text, 1, 2, 0},
        {&g_var_show_zh_text, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function->name + std::string(" ") + std::to_string(c.halign));
        Text_SetHAlign(c.before);
        EXPECT_EQ(Text(*c.function, {10, 20, c.halign}, "HITS"), "");
        EXPECT_EQ(Text_GetHAlign(), c.after);
    }
}

TEST_F(DemoTextTest, AFadeLeavesTheDrawAlphaAtOne)
{
    for (const VariableSlotRecord* function : {&g_var_draw_black, &g_var_draw_black_view}) {
        for (double alpha : {0.5, 2.0, 0.0}) {
            GR_Draw_Set_Alpha(0.25f);
            Call(*function, {alpha});
            EXPECT_EQ(GR_Draw_Get_Alpha(), 1.0f) << function->name << " " << alpha;
        }
    }
}

TEST_F(DemoTextTest, MissingArgumentsAndAMissingViewAreRuntimeErrors)
{
    // draw_spr has no defaults.
    EXPECT_NE(Text(g_var_draw_spr, {1, 0}, "no sprite"), "");
    CInstance* view = Instance_FindById(100001);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_objectIndex, OBJ_o_view);
    ScopedValue ignored;
    GameCall_Builtin(view, view, &ignored.value, g_fn_instance_destroy, {});
    EXPECT_NE(Text(g_var_show_en_text, {10, 20}, "HITS"), "");
}

// The logo screen's Draw event replaced by a HUD of captions and a number,
// drawn the way the game's screens draw theirs, and the survival clock's
// minutes, colon and seconds where the survival screen puts them.
const GameString kScore("SCORE");
const GameString kStage("STAGE 1");
const GameString kMinutes("1");
const GameString kColon(":");
const GameString kSeconds("05");
constexpr int kClockY = 188;

void ClockDraw(ZqObjectBase* self, ZqObjectBase* other)
{
    ScopedValue ignored;
    RValue y = GameCall_Real(kClockY), right = GameCall_Real(2);
    RValue minutesX = GameCall_Real(248), colonX = GameCall_Real(246.5), secondsX = GameCall_Real(252);
    RValue minutes = kMinutes.Value(), colon = kColon.Value(), seconds = kSeconds.Value();
    RValue* parts[][4] = {{&minutesX, &y, &minutes, &right}, {&colonX, &y, &colon}, {&secondsX, &y, &seconds}};
    tsl_Script_show_en_text(self, other, &ignored.value, 4, parts[0]);
    tsl_Script_show_en_text(self, other, &ignored.value, 3, parts[1]);
    tsl_Script_show_en_text(self, other, &ignored.value, 3, parts[2]);
}

void HudDraw(ZqObjectBase* self, ZqObjectBase* other)
{
    ScopedValue ignored, number;
    RValue x = GameCall_Real(8), y = GameCall_Real(8), width = GameCall_Real(6), score = GameCall_Real(1234);
    RValue numberX = GameCall_Real(48), yellow = GameCall_Real(0x00FFFF), centre = GameCall_Real(1),
           middle = GameCall_Real(160), low = GameCall_Real(200), scale = GameCall_Real(2);
    RValue score_text = kScore.Value(), stage_text = kStage.Value();
    RValue none;
    none.flags = 0;
    RValue_Assign(&none, GameCall_UndefinedValue());

    RValue* caption[] = {&x, &y, &score_text};
    tsl_Script_show_en_text(self, other, &ignored.value, 3, caption);
    RValue* digits[] = {&score, &width};
    tsl_Script_num_string(self, other, &number.value, 2, digits);
    RValue* value[] = {&numberX, &y, &number.value, &none, &yellow};
    tsl_Script_show_en_shadow_text(self, other, &ignored.value, 5, value);
    RValue* banner[] = {&middle, &low, &stage_text, &centre, &none, &none, &scale, &scale};
    tsl_Script_show_en_shadow_text(self, other, &ignored.value, 8, banner);
    ClockDraw(self, other);
}

// The whole run of the picture below.
void DrawHudPicture()
{
    const std::vector<uint8_t> rgba = DemoRoom_RunAndPicture(CODE_Object_o_logo_Draw_0, reinterpret_cast<void*>(&HudDraw), 10);
    ASSERT_FALSE(rgba.empty());
    const int width = kDemoSurfaceWidth, height = kDemoSurfaceHeight;
    ExpectMatchesReference(rgba, width, height, "game/demo_hud_frame10.png", 8);
    // Three times the font's pixels, each white or the room's colour; the
    // clock's four characters stand apart, the colon touching no digit.
    const uint32_t roomColour = DemoPicture_Colour(rgba, 200 * kDemoSurfaceScale, kClockY * kDemoSurfaceScale);
    EXPECT_EQ(DemoPicture_CountOthers(rgba, 8, 8, 40, 17, {0xFFFFFF, roomColour}), 0) << "SCORE";
    EXPECT_EQ(DemoPicture_InkRuns(rgba, 8, 8, 40, 17, 0xFFFFFF), 5) << "the letters of SCORE";
    EXPECT_EQ(DemoPicture_CountOthers(rgba, 230, kClockY, 270, kClockY + 9, {0xFFFFFF, roomColour}), 0) << "the clock";
    EXPECT_EQ(DemoPicture_InkRuns(rgba, 230, kClockY, 270, kClockY + 9, 0xFFFFFF), 4) << "1:05, each apart";
}

// In a process of its own: the glyphs' edges depend on what earlier runs
// in the same process left in the font caches.
TEST(DemoTextPictureDeathTest, ARoomWithHudTextAtFrameTen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DrawHudPicture();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
