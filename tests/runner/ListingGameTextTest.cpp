// A game written as text for the assembler command: directives become the
// game's parts, listings the code of its scripts and events, and each fault
// (of a directive, or of the code: calls, operands, instances) names its
// line; the debug file beside the game keeps each instruction's line.
#include "runtime/code/VMDebugInfo.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/bytecode/BytecodeGameText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(ListingGameText, DirectivesMakeTheGameAndListingsRunToTheNextDirective)
{
    const char* text = ".game Tiny ; the name\n"
                       ".globals score lives\n"
                       ".sprite spr_a 8 4 FF8040\n"
                       ".object o_a spr_a\n"
                       ".object o_b\n"
                       ".instance o_b 10 -20\n"
                       ".script twice 1\n"
                       "    push.v $argument0$ #-15\n"
                       "again:\n"
                       ".event o_a step 2\n"
                       "    popz.v\n"
                       ".event o_b keypress 32\n";
    std::string error;
    const ListingGame game = Bytecode_ReadGameText(text, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(game.name, "Tiny");
    EXPECT_EQ(game.globals, (std::vector<std::string>{"score", "lives"}));
    ASSERT_EQ(game.sprites.size(), 1u);
    EXPECT_EQ(game.sprites[0].width, 8);
    EXPECT_EQ(game.sprites[0].height, 4);
    EXPECT_EQ(game.sprites[0].colour, 0xFF4080FFu); // RRGGBB written as the runner's 0xAABBGGRR
    ASSERT_EQ(game.objects.size(), 2u);
    EXPECT_EQ(game.objects[0].sprite, 0);
    EXPECT_EQ(game.objects[1].sprite, -1);
    ASSERT_EQ(game.instances.size(), 1u);
    EXPECT_EQ(game.instances[0].object, 1);
    EXPECT_EQ(game.instances[0].y, -20);
    ASSERT_EQ(game.scripts.size(), 1u);
    EXPECT_EQ(game.scripts[0].arguments, 1);
    // With its place in the text, so that the assembler's line numbers are the text's.
    EXPECT_EQ(game.scripts[0].listing, "    push.v $argument0$ #-15\nagain:\n");
    EXPECT_EQ(game.scripts[0].firstLine, 7);
    ASSERT_EQ(game.objects[0].events.size(), 1u);
    EXPECT_EQ(game.objects[0].events[0].type, 3);
    EXPECT_EQ(game.objects[0].events[0].subtype, 2);
    EXPECT_EQ(game.objects[0].events[0].firstLine, 10);
    ASSERT_EQ(game.objects[1].events.size(), 1u);
    EXPECT_EQ(game.objects[1].events[0].type, 9);
    EXPECT_EQ(game.objects[1].events[0].subtype, 32);
}

TEST(ListingGameText, FaultsNameTheirLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {".object o_a\n", "no .game line names the game"},
        {".game A\n    push.i 1\n", "line 2: code outside a .script or .event block"},
        {".game A\n.room r\n", "line 2: unknown directive .room"},
        {".game A\n.object o_a spr_x\n", "line 2: no sprite spr_x (a .sprite line must come first)"},
        {".game A\n.instance o_a 1 2\n", "line 2: no object o_a (an .object line must come first)"},
        {".game A\n.sprite s 8 8 red\n",
         "line 2: .sprite takes NAME WIDTH HEIGHT RRGGBB (sizes above 0, the colour in hexadecimal)"},
        {".game A\n.sprite s 0 8 FFFFFF\n",
         "line 2: .sprite takes NAME WIDTH HEIGHT RRGGBB (sizes above 0, the colour in hexadecimal)"},
        {".game A\n.object o\n.event o jump\n", "line 3: unknown event jump"},
        {".game A\n.script s x\n", "line 2: .script takes NAME ARGUMENTS"},
        // Beyond the runner's textures: a side, the area, a size no memory holds.
        {".game A\n.sprite s 16385 8 FFFFFF\n", "line 2: sprite s of 16385 x 8 px is larger than the runner's "
                                                "textures (16384 px a side, 67108864 px in all)"},
        {".game A\n.sprite s 16384 16384 FFFFFF\n", "line 2: sprite s of 16384 x 16384 px is larger than the "
                                                    "runner's textures (16384 px a side, 67108864 px in all)"},
        {".game A\n.sprite s 2000000000 2000000000 FFFFFF\n",
         "line 2: sprite s of 2000000000 x 2000000000 px is larger than the runner's textures (16384 px a side, "
         "67108864 px in all)"},
        // Each name once.
        {".game A\n.game B\n", "line 2: a second .game line (the first on line 1)"},
        {".game A\n.globals a b\n.globals a\n", "line 3: duplicate .globals a (first on line 2)"},
        {".game A\n.sprite s 8 8 FFFFFF\n.sprite s 4 4 000000\n", "line 3: duplicate .sprite s (first on line 2)"},
        {".game A\n.object o\n\n.object o\n", "line 4: duplicate .object o (first on line 2)"},
        {".game A\n.script s 0\n.script s 1\n", "line 3: duplicate .script s (first on line 2)"},
        {".game A\n.object o\n.event o step\n.event o 3\n", "line 4: duplicate .event o 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        Bytecode_ReadGameText(c.text, error);
        EXPECT_EQ(error, c.error);
    }
}

// The listing's own faults, found when the game is written, with the line
// of the text; nothing is written.
TEST(ListingGameText, CodeFaultsNameTheirLineAndWriteNothing)
{
    struct Case
    {
        const char* code; // an event's listing, from line 4 of the text
        const char* error;
    };
    const Case cases[] = {
        {"    call.i no_such_builtin #0\n", "line 4: unknown function no_such_builtin"},
        {"    call.i abs #0\n", "line 4: abs takes 1 argument, the call gives 0 (#N)"},
        {"    call.i point_distance\n", "line 4: point_distance takes 4 arguments, the call gives 0 (#N)"},
        {"    push.d twenty\n", "line 4: bad double twenty"},
        {"    push.d 1.5x\n", "line 4: bad double 1.5x"},
        {"    push.d 1e999\n", "line 4: bad double 1e999"},
        {"    push.f ten\n", "line 4: bad float ten"},
        {"    push.b yes\n", "line 4: bad bool yes (true or false)"},
        {"    push.i 4294967296\n", "line 4: bad int32 4294967296"},
        {"    push.e 70000\n", "line 4: bad immediate 70000 (16 bits)"},
        {"    push.v $x$ #70000\n", "line 4: bad field #70000 (16 bits)"},
        {"    push.v $x$\n", "line 4: variable $x$ names no instance (#N: #-1 self, #-5 global, ...)"},
        {"    push.i 1\n    pop.v.i $x$\n", "line 5: variable $x$ names no instance (#N: #-1 self, #-5 global, ...)"},
        {"    push.v $x$ #-11\n", "line 4: unknown instance #-11 of $x$"},
        {"    push.v $x$ #-17\n", "line 4: unknown instance #-17 of $x$"},
    };
    ScopedTempDir work;
    const std::string path = work / "faulty.win";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string error;
        const ListingGame game =
            Bytecode_ReadGameText(std::string(".game A\n.object o\n.event o step\n") + c.code, error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(Bytecode_WriteGame(game, path), std::string("tsl_Object_o_Step_0: ") + c.error);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(Bytecode_DebugFileName(path)));
    }
}

// Event code is named as the runner's translated events are: the kind's
// name and the subtype, a collision by the other object's name; a type
// without a name keeps its number. A listing fault shows the name.
TEST(ListingGameText, EventCodeIsNamedAfterItsKindAndSubtype)
{
    struct Case
    {
        const char* event;
        const char* name;
    };
    const Case cases[] = {
        {"create", "tsl_Object_o_Create_0"},
        {"step 2", "tsl_Object_o_Step_2"},
        {"alarm 3", "tsl_Object_o_Alarm_3"},
        {"collision 1", "tsl_Object_o_Collision_o_wall"},
        {"collision 7", "tsl_Object_o_Collision_7"},
        {"keypress 37", "tsl_Object_o_KeyPress_37"},
        {"keyrelease 38", "tsl_Object_o_KeyRelease_38"},
        {"draw 64", "tsl_Object_o_Draw_64"},
        {"other 10", "tsl_Object_o_Other_10"},
        {"cleanup", "tsl_Object_o_CleanUp_0"},
        {"14", "tsl_Object_o_PreCreate_0"},
        {"20 5", "tsl_Object_o_20_5"},
    };
    ScopedTempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        std::string error;
        const ListingGame game = Bytecode_ReadGameText(
            std::string(".game A\n.object o\n.object o_wall\n.event o ") + c.event + "\n    push.d twenty\n", error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(Bytecode_WriteGame(game, work / "named.win"), std::string(c.name) + ": line 5: bad double twenty");
    }
}

// The debug file beside the game gives each instruction of a listing the
// line it stands on in the game's text, for a game named by one word as by
// several.
TEST(ListingGameText, TheDebugFileGivesEachInstructionItsLineInTheText)
{
    ListingGame game;
    game.name = "Two Words";
    game.objects = {{"o", {{3, 0, "    push.i 1\n\n    popz.i ; dropped\n", 6}}}};
    std::string error;
    const ListingGame read =
        Bytecode_ReadGameText(".game A\n.object o\n\n\n\n.event o step\n" + game.objects[0].events[0].listing, error);
    ASSERT_EQ(error, "");
    ScopedTempDir work;
    const std::string path = work / "lines.win";
    for (const ListingGame& g : {game, read}) {
        SCOPED_TRACE(g.name);
        ASSERT_EQ(Bytecode_WriteGame(g, path), "");
        DebugFile_Load(path.c_str());
        const char* source = Code_GetDebugSource(0);
        ASSERT_NE(source, nullptr);
        const uint8_t* words = nullptr;
        uint32_t count = 0;
        ASSERT_TRUE(Code_GetDebugWords(0, &words, &count));
        ASSERT_EQ(count, 4u);
        VMDebugInfoEntry entries[2];
        std::memcpy(entries, words, sizeof entries);
        EXPECT_EQ(entries[1].offset, 8); // push.i: word and operand
        EXPECT_EQ(VMDebugInfo_GetSourceLine(&entries[0], source, nullptr), 7);
        EXPECT_EQ(VMDebugInfo_GetSourceLine(&entries[1], source, nullptr), 9);
        EXPECT_STREQ(VMDebugInfo_GetSourceLineText(&entries[1], source), "    popz.i ; dropped");
        DebugFile_Free();
    }
}

// What the checks take: builtins of any count where they are variadic,
// scripts with any count, every instance form, strtod's numbers.
TEST(ListingGameText, CallsOfKnownFunctionsAndVariablesWithTheirInstancesAssemble)
{
    const char* text = ".game A\n"
                       ".object o\n"
                       ".script twice 1\n"
                       "    push.v $argument0$ #-15\n"
                       "    ret.v\n"
                       ".event o step\n"
                       "    push.s \"a\"\n"
                       "    conv.s.v\n"
                       "    push.s \"b\"\n"
                       "    conv.s.v\n"
                       "    call.i show_debug_message #2\n"
                       "    popz.v\n"
                       "    call.i twice #3\n"
                       "    popz.v\n"
                       "    push.d 1\n"
                       "    call.i abs #1\n"
                       "    popz.v\n"
                       // An argument past the registered count is an optional one.
                       "    push.d 1\n"
                       "    push.d 2\n"
                       "    call.i abs #2\n"
                       "    popz.v\n"
                       "    push.d -2.5e3\n"
                       "    push.d nan\n"
                       "    push.f 0x1p3\n"
                       "    push.b false\n"
                       "    push.i 0xFFFFFFFF\n"
                       "    push.v $x$ #0\n"
                       "    push.v $y$ #-16\n"
                       "    push.v $z$[] #-7\n"
                       "    push.g.v $score$\n"
                       "    pop.v.v $x$ #65535\n";
    std::string error;
    const ListingGame game = Bytecode_ReadGameText(text, error);
    ASSERT_EQ(error, "");
    ScopedTempDir work;
    EXPECT_EQ(Bytecode_WriteGame(game, work / "known.win"), "");
}

} // namespace
