// Virtual keys: rectangles that a touch or the left mouse button turns into
// key states, fed through the window procedure on the offscreen driver.
#include "platform/input/VirtualKeys.h"
#include "platform/system/Builtins_Platform.h"
#include "runtime/buffers/IBuffer.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/platform/InputWindowFixture.h"

#include <array>
#include <cstring>

namespace {

// Feeds pointer events and builtin calls to the virtual key table and reads the outcome as
// ordinary key state. Motion and Button supply the events, and LoopTurn carries them through the
// live pointer slots and the frame's copy to IO_Update, which works out the key states. Handles
// count from 1 in table order, and a freed position is given out again, so the tests can tell from
// a new handle which entries are in use.
constexpr int kKey = 65;

} // namespace

class VirtualKeysTest : public InputWindowFixture
{
protected:
    void SetUp() override
    {
        InputWindowFixture::SetUp();
        Tallow_RegisterBuiltins();
    }

    // A main-loop turn: the pointer table is copied before the step.
    static void LoopTurn()
    {
        // The order matters: the copy has to follow the messages and precede IO_Update, so that a
        // button pressed before this turn counts in it.
        ProcessMessages();
        std::memcpy(g_FramePointerSlots, g_LivePointerSlots, sizeof g_FramePointerSlots);
        IO_Update();
    }

    static double Add(int x, int y, int w, int h, int key)
    {
        return CallBuiltin("virtual_key_add", {Num(x), Num(y), Num(w), Num(h), Num(key)})->real;
    }

    LibraryTable m_library;
};

TEST_F(VirtualKeysTest, AHeldPointerPressesHoldsAndReleasesTheKey)
{
    const double handle = Add(10, 10, 20, 20, kKey);
    ASSERT_EQ(handle, 1.0);
    Motion(15, 15);
    Button(true, SDL_BUTTON_LEFT, 15, 15);
    LoopTurn();
    // The second flag is set only in the turn of the press, the first from the next turn on while
    // the key stays down, and the third only in the turn of the release.
    EXPECT_EQ(StateOf(kKey), (KeyState{false, true, false}));
    LoopTurn();
    EXPECT_EQ(StateOf(kKey), (KeyState{true, false, false}));
    // A move reaches the pointer table in the turn after it is read.
    Motion(29, 29);
    LoopTurn();
    LoopTurn();
    // The key starts at 10 and is 20 wide, so it covers 10 to 29 and this point is its last pixel.
    EXPECT_EQ(StateOf(kKey), (KeyState{true, false, false}));
    Motion(30, 29); // the right edge is outside
    LoopTurn();
    LoopTurn();
    EXPECT_EQ(StateOf(kKey), (KeyState{false, false, true}));
    // The button has stayed down all along, so sliding back in presses the key afresh instead of
    // resuming the hold.
    Motion(20, 20);
    LoopTurn();
    LoopTurn();
    EXPECT_EQ(StateOf(kKey), (KeyState{false, true, false}));
    Button(false, SDL_BUTTON_LEFT, 20, 20);
    LoopTurn();
    EXPECT_EQ(StateOf(kKey), (KeyState{false, false, true}));
    LoopTurn();
    EXPECT_EQ(StateOf(kKey), (KeyState{false, false, false}));
}

TEST_F(VirtualKeysTest, HiddenKeysRespondAndKeysPastTheTouchMaskNever)
{
    for (int i = 0; i < 32; ++i)
        Add(100, 100, 10, 10, 200); // fill the entries that can respond
    // Shown and under the pointer, this key has only its position in the table against it.
    const double late = Add(0, 0, 50, 50, kKey);
    EXPECT_EQ(late, 33.0);
    CallBuiltin("virtual_key_show", {Num(late)});
    // Handle 1 becomes the only free position below 33, and the next key takes it before the free
    // ones further on.
    CallBuiltin("virtual_key_delete", {Num(1)});
    const double hidden = Add(0, 0, 50, 50, kKey + 1);
    EXPECT_EQ(hidden, 1.0);
    Motion(5, 5);
    Button(true, SDL_BUTTON_LEFT, 5, 5);
    LoopTurn();
    EXPECT_FALSE(IO_Key_Pressed(kKey)) << "handle 33 never responds";
    EXPECT_TRUE(IO_Key_Pressed(kKey + 1)) << "a hidden key still responds";
    Button(false, SDL_BUTTON_LEFT, 5, 5);
    LoopTurn();
}

TEST_F(VirtualKeysTest, HandlesOutsideTheTableAreErrorsAndAFullTableGivesMinusOne)
{
    // Handles run from 1 to 128, so 0 and 129 are the nearest values outside.
    for (double handle : {0.0, 129.0, -3.0}) {
        for (const char* name : {"virtual_key_delete", "virtual_key_show", "virtual_key_hide"})
            EXPECT_EQ(ReportedError([&] { CallBuiltin(name, {Num(handle)}); }), "Illegal virtual key handle")
                << name << "(" << handle << ")";
    }
    for (int i = 0; i < kVirtualKeyCount; ++i)
        EXPECT_EQ(Add(0, 0, 1, 1, 1), i + 1.0);
    // A full table is answered with a value, not with an error.
    EXPECT_EQ(Add(0, 0, 1, 1, 1), -1.0);
    EXPECT_EQ(ReportedError([] { CallBuiltin("virtual_key_delete", {Num(128)}); }), "");
}

TEST_F(VirtualKeysTest, TheRoomEndRemovesEveryKey)
{
    Add(0, 0, 50, 50, kKey);
    Add(0, 0, 50, 50, kKey);
    VirtualKeys_Reset();
    // Had both keys survived, this one would get handle 3.
    EXPECT_EQ(Add(0, 0, 50, 50, kKey), 1.0);
}

TEST_F(VirtualKeysTest, TheSavedGameBlockRoundTripsAndRefusesDamage)
{
    Add(3, 4, 5, 6, kKey);
    CallBuiltin("virtual_key_show", {Num(1)});
    IBuffer saved(16, BUFFER_GROW, 1);
    VirtualKeys_Write(saved);
    // Two 4-byte header values come first, then 44 bytes for each entry whether it is in use or
    // not: 8 + 44 * 128 = 5640.
    EXPECT_EQ(saved.m_usedSize, 8 + 44 * kVirtualKeyCount);
    VirtualKeys_Reset();

    saved.Seek(0, 0);
    ASSERT_TRUE(VirtualKeys_Read(saved));
    const VirtualKey* key = VirtualKeys_Get(1);
    EXPECT_EQ(key->flags, kVirtualKeyInUse | kVirtualKeyVisible);
    // The entry holds edges, not sizes: right is 3 + 5 and bottom is 4 + 6.
    EXPECT_EQ(key->right, 8);
    EXPECT_EQ(key->bottom, 10);
    EXPECT_EQ(key->key, kKey);

    for (const std::array<int32_t, 2>& head : {std::array<int32_t, 2>{851, 128}, std::array<int32_t, 2>{852, 129}}) {
        IBuffer damaged(16, BUFFER_GROW, 1);
        damaged.WriteBlock(head.data(), 4, 2);
        damaged.Seek(0, 0);
        // A refused header is reported by the return value, so the caller has to check it.
        EXPECT_FALSE(VirtualKeys_Read(damaged)) << head[0] << " " << head[1];
    }
}
