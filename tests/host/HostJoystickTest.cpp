// Joysticks 1 and 2 of the legacy interface are the first two attached
// devices; virtual ones stand in for real sticks.
#include "host/gamepad/HostGamepads.h"
#include "host/joystick/HostJoystick.h"

#include "tests/support/VirtualPad.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An axis value plus 32768 gives the unsigned position, so a stick at rest, value 0, reads 32768.
constexpr uint32_t kCentre = 32768;

class HostJoystickTest : public testing::Test
{
protected:
    // The fatal check keeps a test body from running when the gamepad service did not load.
    void SetUp() override { ASSERT_TRUE(HostGamepads_Load()); }

    // The position after the service has taken in the virtual devices' state.
    static HostJoystickPosition Read(int32_t joystick)
    {
        HostGamepads_Update();
        HostJoystickPosition position;
        EXPECT_TRUE(HostJoystick_ReadPosition(joystick, &position)) << joystick;
        return position;
    }
};

TEST_F(HostJoystickTest, WithoutDevicesNoJoystickIsPresentOrReadable)
{
    HostJoystickPosition position;
    // 0 and 3 lie outside the two joystick numbers of the interface, 1 and 2 inside; without
    // devices all four must give the same answer.
    for (int32_t joystick : {0, 1, 2, 3}) {
        EXPECT_FALSE(HostJoystick_IsPresent(joystick)) << joystick;
        EXPECT_FALSE(HostJoystick_ReadPosition(joystick, &position)) << joystick;
    }
}

TEST_F(HostJoystickTest, AxesMapToTheUnsignedRangeAndButtonsToBits)
{
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_TRUE(HostJoystick_IsPresent(1));
    EXPECT_FALSE(HostJoystick_IsPresent(2));

    HostJoystickPosition position = Read(1);
    EXPECT_EQ(position.x, kCentre);
    EXPECT_EQ(position.y, kCentre);
    EXPECT_EQ(position.buttons, 0u);

    // Expected positions are the axis value plus 32768: -32768 gives 0, 32767 gives 65535, and
    // -16384 gives 16384. The axis that stays at 0 must keep reading the centre, which shows that
    // x and y are not mixed up.
    const struct
    {
        Sint16 x, y;
        uint32_t expectedX, expectedY;
    } cases[] = {
        {-32768, 0, 0, kCentre},
        {32767, 0, 65535, kCentre},
        {0, -32768, kCentre, 0},
        {0, 32767, kCentre, 65535},
        {-16384, 16384, 16384, 49152},
    };
    for (const auto& c : cases) {
        stick.Axis(0, c.x);
        stick.Axis(1, c.y);
        position = Read(1);
        EXPECT_EQ(position.x, c.expectedX) << c.x;
        EXPECT_EQ(position.y, c.expectedY) << c.y;
    }

    // Buttons 1 and 3 held.
    stick.Button(0, true);
    stick.Button(2, true);
    // Button index n is bit n, so indices 0 and 2 give binary 101. Letting go of index 0 must
    // clear its bit alone.
    EXPECT_EQ(Read(1).buttons, 0b101u);
    stick.Button(0, false);
    EXPECT_EQ(Read(1).buttons, 0b100u);
}

TEST_F(HostJoystickTest, TheSecondDeviceIsJoystickTwoUntilTheFirstGoes)
{
    auto first = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    VirtualPad second(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    ASSERT_TRUE(HostJoystick_IsPresent(1));
    ASSERT_TRUE(HostJoystick_IsPresent(2));
    // Only the second device is moved, so a read that took the wrong device would show up on
    // either number.
    second.Axis(0, 32767);
    second.Button(1, true);
    EXPECT_EQ(Read(1).x, kCentre);
    EXPECT_EQ(Read(2).x, 65535u);
    EXPECT_EQ(Read(2).buttons, 0b10u);

    // The numbers do not shift by themselves when a device goes. Reading joystick 1 fails first
    // instead of quietly returning the other stick; the presence check below is what assigns the
    // numbers anew.
    first->Detach();
    HostJoystickPosition position;
    EXPECT_FALSE(HostJoystick_ReadPosition(1, &position));
    // A new presence check moves the remaining device up.
    ASSERT_TRUE(HostJoystick_IsPresent(1));
    EXPECT_FALSE(HostJoystick_IsPresent(2));
    EXPECT_EQ(Read(1).x, 65535u);
    EXPECT_FALSE(HostJoystick_ReadPosition(2, &position));
}

} // namespace
