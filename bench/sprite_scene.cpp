// A fixed scene of 10,000 instances of one 32 x 32 sprite drawn by their
// default draw each frame at 640 x 480, on the offscreen video driver:
// - BM_SpriteSceneFrames: whole frames, unpaced (no vertical-blank wait),
//   presented: frames per second end to end (CPU, batching, driver).
// - BM_SpriteSceneCpu: the same frame without the present: the time of
//   choosing frames, culling and batching (with the batch handed to the
//   driver), against the plain-C++ limit of writing the same 60,000
//   vertices into an array ("ratio").
// - BM_SpriteSceneBatching: the runner's own share of that frame, with the
//   device detached so that each full batch is dropped instead of handed to
//   the driver, against the same plain-C++ limit.
// - BM_SpriteSceneAgainstLove: the same scene drawn by the peer engine
//   (bench/LovePeer.h) in rounds that alternate with rounds of the
//   runner's whole frames: "ratio" is the runner's frames per second over
//   the peer's (medians of the rounds, both on the wall clock, the same
//   rasteriser threads).
// BM_SpriteSceneCpu also reports the draw calls of a frame (one per full
// batch: the sprites share one page). All count the heap allocations made
// on this thread in the timed frames: by the runner while the instances are
// drawn ("draw_allocs_per_frame") and in the whole frame
// ("allocs_per_frame"), both none in steady frames, and by the graphics
// driver ("driver_allocs_per_frame", out of our hands).
#include "base/memory/MemoryManager.h"
#include "bench/LovePeer.h"
#include "bench/PairedTiming.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "host/window/HostWindow.h"
#include "runtime/objects/CInstance.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);
// The bounds of this program's code (the runner is linked in statically).
extern "C" char __executable_start;
extern "C" char etext;

namespace
{
// Counting is switched on around the timed frames, for this thread only;
// allocations are told apart by their caller: the runner's code, or the
// graphics driver's.
thread_local bool t_counting = false;
thread_local bool t_drawing = false;
thread_local int64_t t_ownAllocations = 0;
thread_local int64_t t_drawAllocations = 0;
thread_local int64_t t_driverAllocations = 0;

void Count(const void* caller)
{
    if (!t_counting)
        return;
    if (caller >= &__executable_start && caller < &etext)
    {
        ++t_ownAllocations;
        t_drawAllocations += t_drawing;
    }
    else
        ++t_driverAllocations;
}
} // namespace

extern "C" void* malloc(size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size)
{
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

namespace
{
constexpr int kInstances = 10000;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSpriteSize = 32;

struct Scene
{
    HostWindow* window = nullptr;
    CSprite* sprite = nullptr;
    TexturePageEntry entry{};
    std::vector<CInstance*> instances;

    bool Open()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!HostVideo_Init())
            return false;
        window = HostWindow_Create("sprite scene", 0, 0, kWidth, kHeight, HostWindowStyle{}, nullptr);
        if (window == nullptr || !Graphics_Init(window, kWidth, kHeight, 0))
            return false;
        g_DisplaySettings.vsync = 0;
        Graphics_SetView2D(0, 0, kWidth, kHeight, 0);

        std::vector<uint32_t> texels(kSpriteSize * kSpriteSize * 4, 0xFF3080F0u);
        const int page = Texture_CreateFromPixels(kSpriteSize * 2, kSpriteSize * 2,
                                                  reinterpret_cast<const uint8_t*>(texels.data()),
                                                  static_cast<uint32_t>(texels.size() * 4));
        entry = TexturePageEntry{0, 0, kSpriteSize, kSpriteSize, 0, 0, kSpriteSize, kSpriteSize, kSpriteSize,
                                 kSpriteSize, static_cast<int16_t>(page)};
        Sprite_Init();
        sprite = Sprite_Data(Sprite_AddEmpty());
        sprite->width = sprite->height = kSpriteSize;
        sprite->originX = sprite->originY = kSpriteSize / 2;
        sprite->frameCount = 1;
        sprite->pageEntries = static_cast<TexturePageEntry**>(
            MemoryManager::Alloc(sizeof(TexturePageEntry*), __FILE__, __LINE__, true));
        sprite->pageEntries[0] = &entry;
        sprite->ComputeCullingRadius();

        std::mt19937 random(1234);
        std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), angle(0, 360);
        for (int i = 0; i < kInstances; ++i)
        {
            auto* instance = new CInstance(x(random), y(random), 100000 + i, 0, false);
            instance->m_spriteIndex = sprite->index;
            instance->m_imageAngle = i % 4 == 0 ? angle(random) : 0.0f;
            instances.push_back(instance);
        }
        return true;
    }

    // A few whole frames, so that what the first frames make once is made.
    void Warm() const
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            Graphics::StartFrame();
            Draw();
            Graphics::EndFrame(true);
        }
    }

    // The instances' default draws, in a frame that is presented, as the
    // room's draw makes them.
    void Draw() const
    {
        Graphics_FrameWillShow();
        t_drawing = true;
        for (CInstance* instance : instances)
            sprite->DrawInstance(instance);
        t_drawing = false;
    }

    void Close()
    {
        for (CInstance* instance : instances)
            delete instance;
        Sprite_FreeAll();
        Graphics_Shutdown();
        HostWindow_Destroy(window);
        HostVideo_Quit();
    }
};

void ReportAllocations(benchmark::State& state)
{
    const auto frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(t_ownAllocations) / frames;
    state.counters["draw_allocs_per_frame"] = static_cast<double>(t_drawAllocations) / frames;
    state.counters["driver_allocs_per_frame"] = static_cast<double>(t_driverAllocations) / frames;
    t_ownAllocations = t_drawAllocations = t_driverAllocations = 0;
}

void BM_SpriteSceneFrames(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open())
    {
        state.SkipWithError("no offscreen device");
        return;
    }
    scene.Warm();
    for (auto _ : state)
    {
        t_counting = true;
        Graphics::StartFrame();
        scene.Draw();
        Graphics::EndFrame(true);
        t_counting = false;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReportAllocations(state);
    scene.Close();
}
BENCHMARK(BM_SpriteSceneFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kWarmFrames = 10;
constexpr int kRoundFrames = 120;

// The peer's side of the scene: the same sprite, count, spread and turns,
// drawn one call a sprite (the peer batches them itself); it prints its
// frames per second over kRoundFrames frames after kWarmFrames.
std::string LoveScene()
{
    return "local n, w, h, size = " + std::to_string(kInstances) + ", " + std::to_string(kWidth) + ", " +
           std::to_string(kHeight) + ", " + std::to_string(kSpriteSize) + "\n" +
           "local warm, frames = " + std::to_string(kWarmFrames) + ", " + std::to_string(kRoundFrames) + "\n" + R"(
local image, xs, ys, turns, drawn, start
function love.load()
  local data = love.image.newImageData(size, size)
  data:mapPixel(function() return 0xF0 / 255, 0x80 / 255, 0x30 / 255, 1 end)
  image = love.graphics.newImage(data)
  xs, ys, turns, drawn = {}, {}, {}, 0
  for i = 1, n do
    xs[i], ys[i] = love.math.random() * w, love.math.random() * h
    turns[i] = (i - 1) % 4 == 0 and love.math.random() * 2 * math.pi or 0
  end
end
function love.draw()
  for i = 1, n do love.graphics.draw(image, xs[i], ys[i], turns[i], 1, 1, size / 2, size / 2) end
  drawn = drawn + 1
  if drawn == warm then start = love.timer.getTime() end
  if drawn == warm + frames then
    io.write(string.format("%.3f\n", frames / (love.timer.getTime() - start)))
    io.flush()
    love.event.quit()
  end
end
)";
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_SpriteSceneAgainstLove(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    const LovePeer peer(LoveScene(), kWidth, kHeight);
    scene.Warm();
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kRoundFrames; ++frame) {
            Graphics::StartFrame();
            scene.Draw();
            Graphics::EndFrame(true);
        }
        ours.push_back(kRoundFrames / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const double fps = peer.Run();
        if (fps <= 0.0) {
            state.SkipWithError(LovePeer::kMissing);
            break;
        }
        theirs.push_back(fps);
    }
    scene.Close();
    if (theirs.empty())
        return;
    state.counters["fps"] = Median(ours);
    state.counters["love_fps"] = Median(theirs);
    state.counters["ratio"] = Median(ours) / Median(theirs);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "(default)"));
}
BENCHMARK(BM_SpriteSceneAgainstLove)->Unit(benchmark::kMillisecond)->Iterations(5);

struct PlainVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// The limit: the same quads written by plain C++ into an array.
void WritePlain(const Scene& scene, std::vector<PlainVertex>& plain)
{
    PlainVertex* v = plain.data();
    for (const CInstance* instance : scene.instances)
    {
        const float left = instance->m_x - kSpriteSize / 2, top = instance->m_y - kSpriteSize / 2;
        const float right = left + kSpriteSize, bottom = top + kSpriteSize;
        v[0] = {0, 0, 0xFFFFFFFF, left, top, 0};
        v[1] = {1, 0, 0xFFFFFFFF, right, top, 0};
        v[2] = {1, 1, 0xFFFFFFFF, right, bottom, 0};
        v[3] = v[2];
        v[4] = {0, 1, 0xFFFFFFFF, left, bottom, 0};
        v[5] = v[0];
        v += 6;
    }
    benchmark::DoNotOptimize(plain.data());
    benchmark::ClobberMemory();
}

// Times `frame` (the subject) against the plain-C++ limit on a warmed scene;
// `frame` returns the draw calls it made.
template <typename Frame>
void AgainstPlain(benchmark::State& state, Frame frame)
{
    Scene scene;
    if (!scene.Open())
    {
        state.SkipWithError("no offscreen device");
        return;
    }
    scene.Warm();
    std::vector<PlainVertex> plain(static_cast<size_t>(kInstances) * 6);
    PairedTiming timing;
    uint64_t drawCalls = 0;
    for (auto _ : state)
    {
        timing.Baseline([&] { WritePlain(scene, plain); });
        timing.Subject([&] {
            t_counting = true;
            drawCalls += frame(scene);
            t_counting = false;
        });
    }
    timing.Report(state, "plain", "sprites", kInstances);
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(drawCalls) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    ReportAllocations(state);
    scene.Close();
}

void BM_SpriteSceneCpu(benchmark::State& state)
{
    AgainstPlain(state, [](const Scene& scene) {
        Graphics_ResetDrawCount();
        Graphics::StartFrame();
        scene.Draw();
        Graphics_EndFrameDevice();
        return Graphics_GetDrawCount();
    });
}
BENCHMARK(BM_SpriteSceneCpu)->Unit(benchmark::kMillisecond);

void BM_SpriteSceneBatching(benchmark::State& state)
{
    AgainstPlain(state, [](const Scene& scene) {
        GpuDevice* const device = g_GraphicsDisplay.device;
        g_GraphicsDisplay.device = nullptr; // full batches are dropped
        scene.Draw();
        Graphics::Flush();
        g_GraphicsDisplay.device = device;
        return 0u;
    });
}
BENCHMARK(BM_SpriteSceneBatching)->Unit(benchmark::kMillisecond);
} // namespace
