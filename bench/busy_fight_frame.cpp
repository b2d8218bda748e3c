// One frame of the demo game's busy fight (bench/BusyFight.h) drawn again
// and again, by the runner and by the peer engine (bench/LovePeer.h):
// - the runner: the game held still in the fight, each frame its room drawn
//   (the game's draw events, the application surface, the GUI) and
//   presented, unpaced;
// - the peer: the draw list of that frame as the runner handed it to the
//   device (bench/FrameRecorder.h: the same textures, vertices, blending and
//   flash shader, into canvases of the same sizes), replayed each frame.
// Rounds of each alternate; "ratio" is the runner's frame time over the
// peer's (medians of the rounds, both on the wall clock). The rasteriser
// threads are those of the environment (LP_NUM_THREADS), for both; run it
// with LP_NUM_THREADS=0 and without for one and all threads.
#include "bench/BusyFight.h"
#include "bench/FrameRecorder.h"
#include "bench/LovePeer.h"

#include "graphics/backend/GraphicsFrame.h"
#include "world/rooms/Room_Draw.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int kWarmFrames = 10;
constexpr int kRoundFrames = 120;

void DrawFrame()
{
    Graphics::StartFrame();
    DrawRoom();
    Graphics::EndFrame(true);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_BusyFightFrameAgainstLove(benchmark::State& state)
{
    BusyFight fight;
    std::string why;
    if (!fight.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (int frame = 0; frame < kWarmFrames; ++frame)
        DrawFrame();
    FrameRecorder recorder;
    recorder.Start();
    DrawFrame();
    recorder.Stop();
    const LovePeer peer("", g_GraphicsDisplay.backBufferWidth, g_GraphicsDisplay.backBufferHeight);
    const std::string main = recorder.WriteGame(peer.Folder(), kWarmFrames, kRoundFrames);
    if (main.empty()) {
        state.SkipWithError("a texture of the recorded frame could not be read back");
        return;
    }
    std::ofstream(peer.Folder() / "main.lua") << main;

    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kRoundFrames; ++frame)
            DrawFrame();
        ours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                       kRoundFrames);
        const double fps = peer.Run();
        if (fps <= 0.0) {
            state.SkipWithError(LovePeer::kMissing);
            break;
        }
        theirs.push_back(1000.0 / fps);
    }
    if (theirs.empty())
        return;
    size_t batches = 0;
    for (const FrameRecorder::Op& op : recorder.Ops())
        batches += op.kind == FrameRecorder::Kind::Batch;
    state.counters["ms_per_frame"] = Median(ours);
    state.counters["love_ms_per_frame"] = Median(theirs);
    state.counters["ratio"] = Median(ours) / Median(theirs);
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["vertices"] = static_cast<double>(recorder.Vertices());
    state.counters["unreplayed_batches"] = recorder.Unreplayed();
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "(default)"));
}
BENCHMARK(BM_BusyFightFrameAgainstLove)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
