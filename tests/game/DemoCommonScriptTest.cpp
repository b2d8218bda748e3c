// The number, timing, smoothing and sound functions of the script file
// "common" in the running demo game.
#include "audio/Audio_Voice.h"
#include "game/Module/GameCall.h"
#include "game/Module/GameScripts_Code.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/game/DemoRoom.h"
#include "tests/support/RegisteredBuiltin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Fixture for the script tests, run in the room DemoRoomTest sets up. The scripts take their clock
// from a global variable, so the helpers write that variable and then call the script, while sound
// tests look at the engine's voice table directly.
class DemoCommonScriptTest : public DemoRoomTest
{
protected:
    void SetTime(double time) { GameCall_SetVarReal(m_global, g_var_time, time); }

    // The result of less_time(period, threshold) at the given time: 1 true,
    // 0 false, -1 not a boolean.
    int LessTime(double time, double period, double threshold)
    {
        // The time has to be written before the call, since less_time takes only the period and
        // threshold as arguments.
        SetTime(time);
        RValue p = GameCall_Real(period), t = GameCall_Real(threshold);
        ScopedValue result;
        CallInto(&result.value, g_var_less_time, {&p, &t});
        // A script answering with a plain number gives -1, which matches neither 0 nor 1, so a
        // wrong result type fails the test instead of passing as a truth value.
        if (RValue_GetKind(&result.value) != VALUE_BOOL)
            return -1;
        return result.value.real != 0 ? 1 : 0;
    }

    // Voices of the sound still playing (not stopped or stopping).
    static std::vector<const CNoise*> PlayingVoices(int32_t sound)
    {
        std::vector<const CNoise*> voices;
        for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
            const CNoise* v = g_AudioVoices[i];
            // A voice that was told to stop can stay in its slot while its countdown runs. Leaving
            // those out keeps a restarted sound from counting as two.
            if (v != nullptr && v->inUse && v->soundId == sound && !v->stopRequested && v->stopCountdown == 0)
                voices.push_back(v);
        }
        return voices;
    }
};

TEST_F(DemoCommonScriptTest, NumStringPadsWithZerosInFront)
{
    const struct
    {
        double number, width;
        const char* text;
    } cases[] = {{7, 3, "007"}, {1234, 3, "1234"}, {5, 0, "5"}, {-5, 3, "0-5"}, {0, 2, "00"}, {12.5, 6, "012.50"}};
    // Padding counts characters, the sign included: -5 is two characters, so width 3 puts one zero
    // before the minus. 12.5 becomes the five characters 12.50, so width 6 adds one zero. A number
    // already as long as the width is left whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        RValue n = GameCall_Real(c.number), w = GameCall_Real(c.width);
        ScopedValue result;
        CallInto(&result.value, g_var_num_string, {&n, &w});
        ASSERT_EQ(RValue_GetKind(&result.value), VALUE_STRING);
        EXPECT_EQ(std::string(RValue_GetStringText(&result.value)), c.text);
    }
}

TEST_F(DemoCommonScriptTest, LessTimeIsTrueForTheFirstStepsOfEachPeriod)
{
    // Time modulo 4 is compared with 2: times 0 and 1 are below it, 2 and 3 are not, and time 4
    // starts again at remainder 0.
    const int expected[] = {1, 1, 0, 0, 1, 1, 0, 0};
    for (int time = 0; time < 8; ++time)
        EXPECT_EQ(LessTime(time, 4, 2), expected[time]) << "time " << time;
    // With a period of 10 the remainder runs from 0 to 9, so a threshold equal to the period holds
    // at each step and a threshold of 0 at none.
    for (int time = 0; time < 25; ++time) {
        EXPECT_EQ(LessTime(time, 10, 10), 1) << "time " << time;
        EXPECT_EQ(LessTime(time, 10, 0), 0) << "time " << time;
    }
    // The remainder keeps the sign of time.
    EXPECT_EQ(LessTime(-3, 4, -2), 1);
    // Within the comparison epsilon counts as equal, so not less.
    EXPECT_EQ(LessTime(1, 4, 1 + 1e-7), 0);
}

TEST_F(DemoCommonScriptTest, NumTimeCountsStepsWithinThePeriod)
{
    for (int time = 0; time <= 31; ++time) {
        SetTime(time);
        // The value is the whole number of tens in time modulo 30: time 29 gives 2, and 30 wraps
        // to remainder 0 and gives 0.
        const double expected = time < 10 ? 0 : time < 20 ? 1 : time < 30 ? 2 : 0;
        EXPECT_EQ(Call(g_var_num_time, {30, 10}), expected) << "time " << time;
    }
    // The remainder must not be zero here: 5 divided by 0 is infinite, whereas 0 divided by 0
    // would not be.
    SetTime(5);
    EXPECT_TRUE(std::isinf(Call(g_var_num_time, {30, 0})));
}

TEST_F(DemoCommonScriptTest, APeriodOfZeroIsARuntimeError)
{
    SetTime(3);
    // Both functions take the period first, so one argument list serves for the two.
    for (const VariableSlotRecord* function : {&g_var_less_time, &g_var_num_time}) {
        RValue period = GameCall_Real(0), other = GameCall_Real(1);
        RValue* args[] = {&period, &other};
        ScopedValue result;
        try {
            CallMethodValue(m_global, m_global, &result.value, 2, m_global->GetVarSlot(function->id), args);
            // Reached only when the call returns normally. It records the failure without leaving
            // the test, so the other function is still tried.
            ADD_FAILURE() << "no error";
        } catch (const ZqTSLException& e) {
            EXPECT_NE(std::string(e.Message()).find("unable to mod by 0"), std::string::npos) << e.Message();
        }
    }
}

TEST_F(DemoCommonScriptTest, ViewLerpMovesOnQuartersAndSnaps)
{
    const struct
    {
        // Two to four arguments: from, to, the distance at which it snaps, and the share of the
        // way to move. From 0 to 1 a fifth is 0.2, which rounds to the quarter 0.25; 0 to 0.625
        // gives 0.125, halfway between quarters, and goes to 0. A distance of 10 snaps at 10 but
        // not at 9.99.
        std::initializer_list<double> args;
        double result;
    } cases[] = {
        {{0, 0.5}, 0},    {{0, 0.625}, 0}, {{10, 10}, 10},   {{0, 10}, 2},      {{0, 1}, 0.25},
        {{9.5, 10, 1}, 10}, {{0, 10, 1}, 2}, {{0, 10, 1, 0.5}, 5}, {{0, 10, 9.99}, 2}, {{0, 10, 10}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<double>(c.args)));
        EXPECT_EQ(Call(g_var_view_lerp, c.args), c.result);
    }
}

TEST_F(DemoCommonScriptTest, SwingOscillatesOnTheCallersCounter)
{
    CInstance* self = Instance_FindById(100001);
    ASSERT_NE(self, nullptr);
    const struct
    {
        // The result is 5 + 5 * sin(swingTime / period + phase), in degrees. For 720, 90 and 2
        // that is 360 + 90 = 450 degrees, whose sine is 1, so 10.
        double swingTime, phase, period, result;
    } cases[] = {{0, 90, 1, 10}, {0, 270, 1, 0}, {0, 0, 1, 5}, {720, 90, 2, 10}, {90, 0, 1, 10}, {45, 0, 3, 5 + 5 * std::sin(15 * M_PI / 180)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swingTime);
        // The counter lives on the calling instance and not in the global time, so the script is
        // called below with this instance as self.
        GameCall_SetVarReal(self, g_var_swing_time, c.swingTime);
        RValue low = GameCall_Real(0), high = GameCall_Real(10), phase = GameCall_Real(c.phase),
               period = GameCall_Real(c.period);
        RValue* args[] = {&low, &high, &phase, &period};
        ScopedValue result;
        tsl_Script_swing(self, self, &result.value, 4, args);
        ASSERT_EQ(RValue_GetKind(&result.value), VALUE_REAL);
        EXPECT_NEAR(result.value.real, c.result, 1e-9);
    }
}

TEST_F(DemoCommonScriptTest, PlaySoundNeverPlaysOverItself)
{
    constexpr int32_t kSound = 2;
    ASSERT_EQ(PlayingVoices(kSound).size(), 0u);
    Call(g_var_play_sound, {kSound, 5});
    ASSERT_EQ(PlayingVoices(kSound).size(), 1u);
    // The id is copied before the second call, because that call replaces the voice.
    const int32_t first = PlayingVoices(kSound)[0]->voiceId;
    Call(g_var_play_sound, {kSound, 5});
    ASSERT_EQ(PlayingVoices(kSound).size(), 1u);
    // One playing voice could also mean the second call was ignored; only a changed id shows the
    // restart.
    EXPECT_NE(PlayingVoices(kSound)[0]->voiceId, first) << "restarted as a new voice";
    EXPECT_EQ(PlayingVoices(kSound)[0]->loop, 0);
    Call(g_var_play_sound, {kSound + 1, 5});
    EXPECT_EQ(PlayingVoices(kSound).size(), 1u);
    EXPECT_EQ(PlayingVoices(kSound + 1).size(), 1u);
    // The looping script replaces a voice started without a loop: the count stays at one while its
    // loop flag turns to 1.
    Call(g_var_play_sound_loop, {kSound, 5});
    ASSERT_EQ(PlayingVoices(kSound).size(), 1u);
    EXPECT_EQ(PlayingVoices(kSound)[0]->loop, 1);
}

TEST_F(DemoCommonScriptTest, BackgroundXAndYMoveTheNamedLayerOfTheRoom)
{
    // Reads the position back through the engine's own layer functions, so the check does not lean
    // on the scripts under test.
    const auto offset = [](const char* query) {
        RValue name;
        name.flags = 0;
        RValue_InitString(&name, "Background");
        RValue layer = CallRegistered("layer_get_id", nullptr, nullptr, {name});
        RValue_Free(&name);
        return CallRegistered(query, nullptr, nullptr, {layer}).real;
    };
    const auto move = [this](const VariableSlotRecord& function, const char* layer, double to) {
        RValue name, value = GameCall_Real(to);
        name.flags = 0;
        RValue_InitString(&name, layer);
        ScopedValue result;
        CallInto(&result.value, function, {&name, &value});
        // The name must outlive the call, which receives a pointer to it, and is released only
        // afterwards.
        RValue_Free(&name);
    };
    move(g_var_background_x, "Background", -40);
    EXPECT_EQ(offset("layer_get_x"), -40);
    EXPECT_EQ(offset("layer_get_y"), 0);
    move(g_var_background_y, "background", 12); // names match without regard to case
    EXPECT_EQ(offset("layer_get_y"), 12);
    // An unknown layer name is passed over without an error, and the existing layer keeps its -40.
    move(g_var_background_x, "NoSuchLayer", 99);
    EXPECT_EQ(offset("layer_get_x"), -40);
}

} // namespace
