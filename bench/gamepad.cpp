// Cost of one mapped joystick poll (the mapping evaluated into the standard
// layout, unnamed raw inputs appended, the pad record advanced) against the
// plain limit: copying the raw values into a current and a previous array.
#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/GamepadMapping_Apply.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kAxes = 8;
constexpr int32_t kButtons = 16;
constexpr int32_t kHats = 1;

const float kRawAxes[kAxes] = {-1.0f, 0.5f, 0.25f, -0.25f, 1.0f, -1.0f, 0.0f, 0.75f};
const float kRawButtons[kButtons] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const int32_t kRawHats[kHats] = {3};

void BM_MappedPoll(benchmark::State& state)
{
    const std::unique_ptr<GamepadMapping> mapping(GamepadMapping_Parse(
        "03000000c82d00000090000011010000,8BitDo FC30 Pro,a:b0,b:b1,back:b10,dpdown:h0.4,dpleft:h0.8,"
        "dpright:h0.2,dpup:h0.1,leftshoulder:b6,leftstick:b13,lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b7,"
        "rightstick:b14,righttrigger:a5,rightx:a2,righty:a3,start:b11,x:b3,y:b4,platform:Linux"));
    CGamepad pad(128, 40);
    for (auto _ : state) {
        DInput_ApplyMapping(pad, *mapping, kRawAxes, kAxes, kRawButtons, kButtons, kRawHats, kHats);
        benchmark::DoNotOptimize(pad.m_buttons.data());
    }
}
BENCHMARK(BM_MappedPoll);

// An unmapped device: the record resized (no change) and advanced.
void BM_RawPoll(benchmark::State& state)
{
    CGamepad pad(128, 40);
    for (auto _ : state) {
        pad.ResizeWithHats(kButtons, kAxes, kHats);
        pad.UpdateWithHats(kRawButtons, kRawAxes, kRawHats);
        benchmark::DoNotOptimize(pad.m_buttons.data());
    }
}
BENCHMARK(BM_RawPoll);

// The least a poll can do: keep the last values and copy the new ones.
void BM_PlainCopy(benchmark::State& state)
{
    static float buttons[kButtons];
    static float previousButtons[kButtons];
    static float axes[kAxes];
    static float previousAxes[kAxes];
    for (auto _ : state) {
        std::copy_n(buttons, kButtons, previousButtons);
        std::copy_n(kRawButtons, kButtons, buttons);
        std::copy_n(axes, kAxes, previousAxes);
        std::copy_n(kRawAxes, kAxes, axes);
        benchmark::DoNotOptimize(buttons);
        benchmark::DoNotOptimize(previousAxes);
    }
}
BENCHMARK(BM_PlainCopy);

} // namespace
