// The names that tests and test scripts give keys and pad buttons.
#include "host/window/HostKeys.h"
#include "runner/run/TestInput.h"

#include <gtest/gtest.h>

namespace {

TEST(TestInputNames, KeysByNameCharacterOrCode)
{
    // Case is ignored and the vk_ prefix is optional. A single character is the key of that
    // character, so "7" gives '7', which is 55, while several digits are a decimal code, so "87"
    // gives 87. Numbers above 255, function keys outside 1 to 24 and misspelt names give -1.
    const struct
    {
        const char* name;
        int32_t code;
    } cases[] = {
        {"right", HostVk::Right}, {"Right", HostVk::Right},   {"vk_right", HostVk::Right},
        {"VK_LEFT", HostVk::Left}, {"enter", HostVk::Return}, {"space", HostVk::Space},
        {"lshift", HostVk::LeftShift}, {"escape", HostVk::Escape}, {"f1", HostVk::F1},
        {"F12", HostVk::F1 + 11}, {"f24", HostVk::F1 + 23},   {"numpad5", HostVk::Numpad0 + 5},
        {"w", 'W'},               {"J", 'J'},                 {"7", '7'},
        {"87", 87},               {"255", 255},
        {"f0", -1},               {"f25", -1},                {"numpad", -1},
        {"9x", -1},               {"256", -1},                {"", -1},
        {"rihgt", -1},            {"vk_", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestInput_KeyCode(c.name), c.code) << '"' << c.name << '"';
}

TEST(TestInputNames, PadButtonsByNameInStandardCodeOrder)
{
    const char* const names[] = {"a",    "b",     "x",      "y",      "lb", "rb",   "lt",   "rt",
                                 "back", "start", "lstick", "rstick", "up", "down", "left", "right"};
    // The order of the names is the expectation, since the code rises by one per name: "start" is
    // tenth, so 0x8001 + 9 = 0x800A, and "right", the sixteenth, ends at 0x8010.
    int32_t code = 0x8001;
    for (const char* name : names)
        EXPECT_EQ(TestInput_ButtonCode(name), code++) << name;
    EXPECT_EQ(TestInput_ButtonCode("START"), 0x800A);
    // Decimal codes are taken only from 32769 (0x8001) to 32784 (0x8010); the neighbours on both
    // sides give -1.
    EXPECT_EQ(TestInput_ButtonCode("32769"), 0x8001);
    EXPECT_EQ(TestInput_ButtonCode("32784"), 0x8010);
    EXPECT_EQ(TestInput_ButtonCode("32785"), -1);
    EXPECT_EQ(TestInput_ButtonCode("32768"), -1);
    EXPECT_EQ(TestInput_ButtonCode("z"), -1);
}

TEST(TestInputNames, OnlyKeysAndPadsThatExistCanBeSent)
{
    TestInput input;
    // Sending reports failure through its return value. Codes 1 and 256 lie just outside the keys,
    // and pad 4 is one past the last, as pads count from 0.
    EXPECT_FALSE(input.Key(1, true)) << "below the first key code";
    EXPECT_FALSE(input.Key(256, true));
    EXPECT_FALSE(input.Button(4, 0x8001, true)) << "four virtual controllers";
    EXPECT_FALSE(input.Button(0, 0x8011, true)) << "an axis code";
}

} // namespace
