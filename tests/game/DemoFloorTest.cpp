// Movement on the floor, the fall onto the depth line, the mask's half width
// and the view test in the demo game's running first room. The expected
// results come from floor_cases.py beside this file, which works them out
// apart from the runner (walls as the demo sprite's pixels).
#include "game/Module/GameAssets.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/registry/Code_Function.h"
#include "tests/game/DemoRoom.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A demo sprite (a rectangle mask) that the wall uses as its mask.
constexpr double kWallMask = 37;

std::vector<std::string> PythonCases()
{
    const std::string command = "python3 " BM_SOURCE_DIR "/tests/game/floor_cases.py";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    if (pipe == nullptr)
        return lines;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        lines.emplace_back(buffer);
    return lines;
}

// One case line: kind, inputs, "->", expected results.
struct Case
{
    std::string kind;
    std::vector<std::string> inputs;
    std::vector<double> expected;
};

Case Parse(const std::string& line)
{
    std::istringstream in(line);
    Case c;
    in >> c.kind;
    std::string word;
    while (in >> word && word != "->")
        c.inputs.push_back(word);
    double v = 0;
    while (in >> v)
        c.expected.push_back(v);
    return c;
}

double N(const Case& c, size_t i)
{
    return std::stod(c.inputs.at(i));
}

class DemoFloorTest : public DemoRoomTest
{
protected:
    void SetUp() override
    {
        DemoRoomTest::SetUp();
        m_character = Spawn(OBJ_o_enemy00a, 0, 0);
        m_wall = Spawn(OBJ_o_block, -500, -500);
        ASSERT_NE(m_character, nullptr);
        ASSERT_NE(m_wall, nullptr);
        SetBuiltin(m_wall, g_var_mask_index, kWallMask);
    }

    void Place(CInstance* i, double x, double y)
    {
        SetBuiltin(i, g_var_x, x);
        SetBuiltin(i, g_var_y, y);
    }

    // Where a case's input goes or an output is read.
    enum class Field { X, Y, By, Hw, Xspd, Yspd, Grav, WallX, WallY, Argument, Result };

    void Set(Field f, double v)
    {
        switch (f) {
        case Field::X: SetBuiltin(m_character, g_var_x, v); break;
        case Field::Y: SetBuiltin(m_character, g_var_y, v); break;
        case Field::By: GameCall_SetVarReal(m_character, g_var_by, v); break;
        case Field::Hw: GameCall_SetVarReal(m_character, g_var_hw, v); break;
        case Field::Xspd: GameCall_SetVarReal(m_character, g_var_xspd, v); break;
        case Field::Yspd: GameCall_SetVarReal(m_character, g_var_yspd, v); break;
        case Field::Grav: GameCall_SetVarReal(m_character, g_var_grav, v); break;
        case Field::WallX: SetBuiltin(m_wall, g_var_x, v); break;
        case Field::WallY: SetBuiltin(m_wall, g_var_y, v); break;
        case Field::Argument: m_arguments.push_back(v); break;
        case Field::Result: break;
        }
    }

    double Get(Field f)
    {
        switch (f) {
        case Field::X: return Builtin(m_character, g_var_x);
        case Field::Y: return Builtin(m_character, g_var_y);
        case Field::By: return Own(m_character, g_var_by);
        case Field::Xspd: return Own(m_character, g_var_xspd);
        case Field::Yspd: return Own(m_character, g_var_yspd);
        case Field::Result: return m_result;
        default: ADD_FAILURE() << "not an output"; return 0;
        }
    }

    // One script case: set the inputs, run it, compare the outputs.
    void RunCase(TSLScriptFunction function, const Case& c, std::initializer_list<Field> inputs,
                 std::initializer_list<Field> outputs)
    {
        m_arguments.clear();
        size_t i = 0;
        for (Field f : inputs)
            Set(f, N(c, i++));
        ScopedValue result;
        Numbers args(m_arguments);
        RunArgs(function, m_character, args.Count(), args.pointers.data(), &result.value);
        m_result = RValue_ToReal(&result.value);
        i = 0;
        // The runner's float positions against the double arithmetic of the
        // recomputation, as the game compares numbers.
        for (Field f : outputs)
            EXPECT_TRUE(GameEqual(Get(f), c.expected.at(i++))) << "output " << i;
    }

    // Draws into a white 64 x 64 surface; afterwards Red reads its pixels.
    template <typename Draw>
    void DrawOnWhite(Draw draw)
    {
        if (m_surface < 0)
            m_surface = RunnerBuiltin("surface_create", {64, 64});
        RunnerBuiltin("surface_set_target", {m_surface});
        RunnerBuiltin("draw_clear_alpha", {kWhite, 1});
        draw();
        RunnerBuiltin("surface_reset_target", {});
    }
    int Red(double x, double y)
    {
        const double abgr = RunnerBuiltin("surface_getpixel_ext", {m_surface, std::floor(x), std::floor(y)});
        return static_cast<int>(static_cast<uint32_t>(abgr) & 0xFF);
    }
    int Colour(double x, double y)
    {
        const double abgr = RunnerBuiltin("surface_getpixel_ext", {m_surface, x, y});
        return static_cast<int>(static_cast<uint32_t>(abgr) & 0xFFFFFF);
    }

    static constexpr double kWhite = 16777215;
    std::vector<double> m_arguments;
    double m_result = 0;
    double m_surface = -1;
    CInstance* m_character = nullptr;
    CInstance* m_wall = nullptr;
};

TEST_F(DemoFloorTest, MovesAgreeWithTheirRecomputation)
{
    const std::vector<std::string> lines = PythonCases();
    ASSERT_FALSE(lines.empty()) << "python3 gave no cases";
    int moves = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const Case c = Parse(line);
        if (c.kind == "box") {
            // The recomputation's wall box: x y -> left top right bottom.
            Place(m_wall, N(c, 0), N(c, 1));
            // The game reads only the sides; the read brings the box up to date.
            EXPECT_EQ(Builtin(m_wall, g_var_bbox_left), c.expected.at(0));
            EXPECT_EQ(Builtin(m_wall, g_var_bbox_right), c.expected.at(2));
            EXPECT_EQ(m_wall->m_bboxTop, c.expected.at(1));
            EXPECT_EQ(m_wall->m_bboxBottom, c.expected.at(3));
        } else if (c.kind == "move_x") {
            using enum Field;
            RunCase(tsl_Script_move_x, c, {X, By, Hw, Xspd, WallX, WallY}, {Result, X, Xspd});
        } else if (c.kind == "move_y") {
            using enum Field;
            RunCase(tsl_Script_move_y, c, {X, By, Y, Hw, Yspd, WallX, WallY}, {Result, By, Y});
        } else if (c.kind == "move_air_y") {
            using enum Field;
            RunCase(tsl_Script_move_air_y, c, {Y, By, Yspd, Grav, Argument}, {Result, Y, Yspd});
        } else if (c.kind == "shadow") {
            // drawn by its own test
        } else if (c.kind == "in_view") {
            // x cx margin|none -> seen; the character shows the wall's mask
            CInstance* ch = m_character;
            SetBuiltin(ch, g_var_mask_index, kWallMask);
            Place(ch, N(c, 0), 100);
            Call(g_var_cam_set_pos, {N(c, 1), 0});
            ScopedValue seen;
            if (c.inputs.at(2) == "none") {
                Run(tsl_Script_in_view, ch, {}, &seen.value);
            } else {
                const RValue margin = GameCall_Real(N(c, 2));
                Run(tsl_Script_in_view, ch, {&margin}, &seen.value);
            }
            EXPECT_EQ(RValue_GetKind(&seen.value), VALUE_BOOL);
            EXPECT_TRUE(GameEqual(RValue_ToReal(&seen.value), c.expected.at(0)));
        } else {
            ADD_FAILURE() << "unknown case kind";
        }
        ++moves;
    }
    EXPECT_EQ(moves, static_cast<int>(lines.size()));
}

TEST_F(DemoFloorTest, TheShadowIsAnEllipseUnderTheCharacter)
{
    int shadows = 0;
    for (const std::string& line : PythonCases()) {
        const Case c = Parse(line);
        if (c.kind != "shadow")
            continue;
        SCOPED_TRACE(line);
        ++shadows;
        // x by y -> left top right bottom
        Place(m_character, N(c, 0), N(c, 2));
        GameCall_SetVarReal(m_character, g_var_by, N(c, 1));
        DrawOnWhite([&] { RunNumber(tsl_Script_draw_shadow, m_character, {}); });
        EXPECT_EQ(RunnerBuiltin("draw_get_alpha", {}), 1);
        const double l = c.expected.at(0), t = c.expected.at(1), r = c.expected.at(2), b = c.expected.at(3);
        const double cx = (l + r) / 2, cy = (t + b) / 2;
        // Black at alpha 0.4 over white.
        EXPECT_NEAR(Red(cx, cy), 153, 3);
        // Nothing beyond its extents (two pixels leave room for rasterising).
        EXPECT_EQ(Red(l - 2, cy), 255);
        EXPECT_EQ(Red(r + 2, cy), 255);
        EXPECT_EQ(Red(cx, t - 2), 255);
        EXPECT_EQ(Red(cx, b + 2), 255);
    }
    EXPECT_EQ(shadows, 5);
}

TEST_F(DemoFloorTest, TheBarFillsItsLength)
{
    const double red = 255;
    for (const double fill : {0.0, 10.0}) {
        SCOPED_TRACE(fill);
        DrawOnWhite([&] { RunNumber(tsl_Script_draw_bar, m_character, {10, 10, fill, 20, red}); });
        // The fill runs from x to x + fill - 1 along rows y to y + 3.
        EXPECT_EQ(Colour(10, 10) == red, fill > 0);
        EXPECT_EQ(Colour(19, 13) == red, fill > 0);
        EXPECT_NE(Colour(20, 11), red);
        EXPECT_NE(Colour(14, 14), red);
        // The frame's sprite, stretched over 22 x 6 pixels, lies under it.
        EXPECT_NE(Colour(20, 11), kWhite);
    }
}

TEST_F(DemoFloorTest, TheHalfWidthFollowsTheMask)
{
    // The box read after the mask change: from x - 8 to x + 8.
    Place(m_character, 50, 60);
    EXPECT_EQ(RunNumber(tsl_Script_set_mask, m_character, {kWallMask}), -12345.0); // undefined
    EXPECT_EQ(Builtin(m_character, g_var_mask_index), kWallMask);
    EXPECT_EQ(Own(m_character, g_var_hw), 8.5);
    // A narrower instance has a narrower box: 16 x 0.625 = 10 columns.
    SetBuiltin(m_character, g_var_image_xscale, 0.625);
    RunNumber(tsl_Script_set_mask, m_character, {kWallMask});
    EXPECT_EQ(Builtin(m_character, g_var_bbox_right) - Builtin(m_character, g_var_bbox_left), 10);
    EXPECT_EQ(Own(m_character, g_var_hw), 5.5);
}

TEST_F(DemoFloorTest, CollRectLeavesTheCallerOut)
{
    SetBuiltin(m_character, g_var_mask_index, kWallMask);
    Place(m_character, 100, 100);
    Place(m_wall, 130, 100);
    const auto find = [&](double l, double r, double object) {
        return RunNumber(tsl_Script_coll_rect, m_character, {l, 90, r, 95, object, 1});
    };
    EXPECT_EQ(find(90, 110, OBJ_o_enemy00a), -4);        // only the caller is there
    EXPECT_EQ(find(90, 123, OBJ_o_block), m_wall->m_id); // the wall's box begins at 122
    EXPECT_EQ(find(90, 122, OBJ_o_block), -4);
}

} // namespace
