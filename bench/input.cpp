// Cost of the step's input update (the window-side record copied into the
// frame record, edges ORed in and cleared) against the plain limit: copying
// the same bytes with memcpy and clearing the edges with memset.
#include "platform/input/IO_Main.h"
#include "platform/input/IO_Update.h"
#include "platform/input/IO_WindowState.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void HoldSomeKeys()
{
    IO_Init();
    for (int vk : {37, 39, 65, 90})
        IO_OnKeyDown(vk, false);
    IO_OnMouseMove(120, 80);
}

void BM_InputUpdate(benchmark::State& state)
{
    HoldSomeKeys();
    for (auto _ : state) {
        IO_OnKeyDown(32, false);
        IO_Update();
        benchmark::DoNotOptimize(g_InputFrame.keyPressed[32]);
    }
}
BENCHMARK(BM_InputUpdate);

// The least the update can do: copy the window-side record over the frame
// record and clear the window side's edges.
void BM_PlainCopy(benchmark::State& state)
{
    HoldSomeKeys();
    static InputWindowState source;
    static InputWindowState target;
    for (auto _ : state) {
        source.keyPressed[32] = 1;
        std::memcpy(&target, &source, sizeof target);
        std::memset(source.keyPressed, 0, sizeof source.keyPressed);
        std::memset(source.keyReleased, 0, sizeof source.keyReleased);
        benchmark::DoNotOptimize(target.keyPressed[32]);
    }
}
BENCHMARK(BM_PlainCopy);

} // namespace
