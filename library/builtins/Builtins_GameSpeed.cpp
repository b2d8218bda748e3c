/*
 * Translates between the script's two units of speed and the one fixed rate held in g_GameClock,
 * which the setter changes and the getter reads.
 */
#include "library/builtins/Builtins_GameSpeed.h"

#include "base/console/ReportError.h"
#include "base/time/FrameClock.h"

namespace
{
constexpr int32_t kSpeedFramesPerSecond = 0;
constexpr int32_t kSpeedMicroseconds = 1;
constexpr double kMicrosecondsPerSecond = 1000000.0;
} // namespace

void F_GameSetSpeed(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double speed = Arg_GetReal(args, 0);
    const int32_t kind = Arg_GetInt32(args, 1);
    // A negative speed leaves the clock alone. Zero is handled before the kind is looked at, which
    // keeps it out of the division: 20000 microseconds per frame become 1000000 / 20000 = 50
    // frames per second. With a nonzero speed, an unknown kind changes nothing.
    if (speed < 0.0)
    {
        ReportError("game_set_speed() - game time can't run backwards");
        return;
    }
    // Setting the rate also restarts the clock.
    if (speed == 0.0)
        FrameClock_SetRate(&g_GameClock, 0.0);
    else if (kind == kSpeedFramesPerSecond)
        FrameClock_SetRate(&g_GameClock, speed);
    else if (kind == kSpeedMicroseconds)
        FrameClock_SetRate(&g_GameClock, kMicrosecondsPerSecond / speed);
}

void F_GameGetSpeed(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t kind = Arg_GetInt32(args, 0);
    const double rate = g_GameClock.fixedRate;
    // No fixed rate reads as 0 in both units, and this test also keeps a zero rate out of the
    // division.
    if (rate <= 0.0)
        RValue_FromReal(&result, 0.0);
    else
        RValue_FromReal(&result, kind == kSpeedFramesPerSecond ? rate : kMicrosecondsPerSecond / rate);
}

void GameSpeed_RegisterBuiltins()
{
    const LibraryBuiltinRow rows[] = {
        {"game_set_speed", F_GameSetSpeed, 2},
        // Registered with 2 although it reads only the first.
        {"game_get_speed", F_GameGetSpeed, 2},
    };
    Library_AddRows(rows);
}
