/*
 * Checks the translation between SDL scancodes and the virtual key codes that the game works with,
 * in both directions. One table of expected triples drives the forward test, which compares code
 * and extended flag, and the way back, which goes from code to scancode and to code again. Values
 * without a key must give 0 either way. The functions are called directly, so no window or event
 * queue is needed.
 */
#include "host/window/HostKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The extended flag tells apart keys that share a code: Return and keypad Enter are both 13, and
// the flag is set for the keypad one. The two Shift keys share 16 without it.
struct KeyCase
{
    SDL_Scancode scancode;
    int vk;
    bool extended;
};

// The keys the game binds by default and offers in its key configuration.
constexpr KeyCase kGameKeys[] = {
    {SDL_SCANCODE_LEFT, 37, true},      {SDL_SCANCODE_UP, 38, true},        {SDL_SCANCODE_RIGHT, 39, true},
    {SDL_SCANCODE_DOWN, 40, true},      {SDL_SCANCODE_RETURN, 13, false},   {SDL_SCANCODE_ESCAPE, 27, false},
    {SDL_SCANCODE_SPACE, 32, false},    {SDL_SCANCODE_BACKSPACE, 8, false}, {SDL_SCANCODE_TAB, 9, false},
    {SDL_SCANCODE_A, 'A', false},       {SDL_SCANCODE_D, 'D', false},       {SDL_SCANCODE_J, 'J', false},
    {SDL_SCANCODE_K, 'K', false},       {SDL_SCANCODE_L, 'L', false},       {SDL_SCANCODE_S, 'S', false},
    {SDL_SCANCODE_W, 'W', false},       {SDL_SCANCODE_X, 'X', false},       {SDL_SCANCODE_Z, 'Z', false},
    {SDL_SCANCODE_1, '1', false},       {SDL_SCANCODE_9, '9', false},       {SDL_SCANCODE_0, '0', false},
    {SDL_SCANCODE_LSHIFT, 16, false},   {SDL_SCANCODE_RSHIFT, 16, false},   {SDL_SCANCODE_LCTRL, 17, false},
    {SDL_SCANCODE_RCTRL, 17, true},     {SDL_SCANCODE_LALT, 18, false},     {SDL_SCANCODE_RALT, 18, true},
    {SDL_SCANCODE_F1, 112, false},      {SDL_SCANCODE_F4, 115, false},      {SDL_SCANCODE_F12, 123, false},
    {SDL_SCANCODE_KP_1, 97, false},     {SDL_SCANCODE_KP_0, 96, false},     {SDL_SCANCODE_KP_ENTER, 13, true},
    {SDL_SCANCODE_PAGEUP, 33, true},    {SDL_SCANCODE_DELETE, 46, true},    {SDL_SCANCODE_SEMICOLON, 186, false},
    {SDL_SCANCODE_COMMA, 188, false},   {SDL_SCANCODE_PERIOD, 190, false},  {SDL_SCANCODE_SLASH, 191, false},
};

TEST(HostKeys, MapsTheKeysTheGameUses)
{
    for (const KeyCase& c : kGameKeys) {
        const HostKeyEntry entry = HostKeys_FromScancode(c.scancode);
        EXPECT_EQ(entry.vk, c.vk) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(entry.extended, c.extended) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(HostKeys, EveryKeyCodeLeadsBackToAScancodeOfIt)
{
    // Codes are compared after the round trip, not scancodes, because the way back can name just
    // one of several keys. Code 17 stands for both Ctrl keys, and either scancode is a right
    // answer.
    for (const KeyCase& c : kGameKeys) {
        const int scancode = HostKeys_ToScancode(c.vk);
        ASSERT_NE(scancode, 0) << c.vk;
        EXPECT_EQ(HostKeys_FromScancode(scancode).vk, c.vk);
    }
    // Codes without a key give 0, which is SDL_SCANCODE_UNKNOWN. 4096 is far beyond a one-byte
    // code and must be answered the same way as 0 and 255.
    EXPECT_EQ(HostKeys_ToScancode(0), 0);
    EXPECT_EQ(HostKeys_ToScancode(255), 0);
    EXPECT_EQ(HostKeys_ToScancode(4096), 0);
}

TEST(HostKeys, UnknownScancodesHaveNoKey)
{
    EXPECT_EQ(HostKeys_FromScancode(SDL_SCANCODE_UNKNOWN).vk, 0);
    // -1 and SDL_NUM_SCANCODES are the first values outside the scancode range at either end, so
    // an unchecked table index would read past the table here.
    EXPECT_EQ(HostKeys_FromScancode(-1).vk, 0);
    EXPECT_EQ(HostKeys_FromScancode(SDL_NUM_SCANCODES).vk, 0);
}

} // namespace
