// A game written as text for the assembler command: directives become the
// game's parts, listings the code of its scripts and events, and each fault
// names its line.
#include "tools/bytecode/BytecodeGameText.h"

#include <gtest/gtest.h>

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
    // Padded so that the assembler's line numbers are the text's.
    EXPECT_EQ(game.scripts[0].listing, std::string(7, '\n') + "    push.v $argument0$ #-15\nagain:\n");
    ASSERT_EQ(game.objects[0].events.size(), 1u);
    EXPECT_EQ(game.objects[0].events[0].type, 3);
    EXPECT_EQ(game.objects[0].events[0].subtype, 2);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        Bytecode_ReadGameText(c.text, error);
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
