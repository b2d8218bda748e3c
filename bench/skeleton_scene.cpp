// 200 instances of one skeleton of 30 bones (a chain, each bone showing a
// region) posed at the next frame and drawn each frame at 640 x 480 on the
// offscreen video driver, flushed but not presented. Reports the time of a
// frame's posing and drawing ("frame_ms") against the frame budget of a
// 60 frames per second game ("budget_ms", 16.67) as "ratio" (below 1: the
// work fits in a frame).
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/textures/TexturePages.h"
#include "host/window/HostWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kInstances = 200;
constexpr int kBones = 30;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A chain of bones, each turning a little over a one-second loop.
std::string ChainJson()
{
    // The root b0 is written here without a parent, so the loop adds bones only from i = 1. For i
    // = 1 it appends a comma and a bone b1 with parent b0 at x 6, which keeps every parent ahead
    // of its child in the list.
    std::string bones = R"({"name": "b0"})", slots, skin, timelines;
    for (int i = 0; i < kBones; ++i)
    {
        const std::string b = "b" + std::to_string(i);
        if (i > 0)
            bones += R"(, {"name": ")" + b + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 6})";
        // Each slot takes its bone's name and shows attachment r. The skin below is keyed by that
        // same slot name, and r is also the region name in the atlas text of Open, so these names
        // must change together.
        slots += std::string(i ? ", " : "") + R"({"name": ")" + b + R"(", "bone": ")" + b + R"(", "attachment": "r"})";
        skin += std::string(i ? ", " : "") + R"(")" + b + R"(": {"r": {"width": 8, "height": 8}})";
        // The last key repeats the first angle, so the loop closes without a jump.
        timelines += std::string(i ? ", " : "") + R"(")" + b +
                     R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 8}, {"time": 1, "angle": 0}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" + skin +
           R"(}}, "animations": {"wave": {"bones": {)" + timelines + "}}}}";
}

struct Scene
{
    HostWindow* window = nullptr;
    std::unique_ptr<CSkeletonSprite> sprite;
    std::vector<std::unique_ptr<CSkeletonInstance>> instances;
    // Animation position shared by all instances, raised by one on each Frame call and never
    // reset.
    float frame = 0;

    bool Open()
    {
        // The zero keeps a driver already set in the environment. This has to run before
        // HostVideo_Init for the choice to count.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!HostVideo_Init())
            return false;
        window = HostWindow_Create("skeleton scene", 0, 0, kWidth, kHeight, HostWindowStyle{}, nullptr);
        if (window == nullptr || !Graphics_Init(window, kWidth, kHeight, 0))
            return false;
        g_DisplaySettings.vsync = 0;
        Graphics_SetView2D(0, 0, kWidth, kHeight, 0);
        std::vector<uint32_t> texels(8 * 8, 0xFF3080F0u);
        const int page = Texture_CreateFromPixels(8, 8, reinterpret_cast<const uint8_t*>(texels.data()),
                                                  static_cast<uint32_t>(texels.size() * 4));
        sprite = std::make_unique<CSkeletonSprite>();
        // One page with one region that covers all of its 8 x 8 texels.
        const std::string atlas = "chain.png\n  size: 8,8\nr\n  xy: 0,0\n  size: 8,8\n";
        const std::string json = ChainJson();
        std::string error;
        sprite->atlas = SkelAtlas_Read(atlas.data(), atlas.size(), "", nullptr, error);
        if (!sprite->atlas)
            return false;
        // The atlas text only names an image, so the page is tied by hand to the texture made
        // above.
        sprite->atlas->pages[0].rendererObject = new SkeletonPageTexture{nullptr, page, 1};
        // Reading the skeleton needs the atlas, so the atlas is parsed first.
        sprite->data = SkelData_ReadJson(json.data(), json.size(), *sprite->atlas, error);
        if (!sprite->data)
            return false;
        for (int i = 0; i < kInstances; ++i)
            instances.push_back(std::make_unique<CSkeletonInstance>(*sprite->data));
        return true;
    }

    void Frame()
    {
        frame += 1;
        for (int i = 0; i < kInstances; ++i)
        {
            CSkeletonInstance& s = *instances[static_cast<size_t>(i)];
            // Lays out 20 columns and 10 rows inside the view: instance 199 lands at x = 40 + 19 *
            // 28 = 572, y = 40 + 9 * 44 = 436.
            const float x = static_cast<float>(40 + (i % 20) * 28), y = static_cast<float>(40 + (i / 20) * 44);
            // Adding i staggers the instances: on the first call instance 5 is posed at frame 6.
            // The angles step through eight turns from 0 to 315 degrees.
            s.Pose(frame + static_cast<float>(i), x, y, 1, 1, static_cast<float>(i % 8) * 45, nullptr);
            sprite->DrawSkeleton(s, 0xFFFFFF, 1, s.angle, x, y);
        }
        // Flushing here puts the handover of the last batch inside the timed span.
        Graphics::Flush();
    }

    void Close()
    {
        // Instances were built on the sprite's data, so they go before it; the device then goes
        // before its window.
        instances.clear();
        sprite.reset();
        Graphics_Shutdown();
        HostWindow_Destroy(window);
        HostVideo_Quit();
    }
};

void BM_SkeletonScene(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open())
    {
        state.SkipWithError("no offscreen device or skeleton");
        return;
    }
    Graphics::StartFrame();
    // An untimed first frame keeps one-time setup work out of the total.
    scene.Frame();
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // Every iteration draws inside the one frame begun above, so this ends it once, outside the
    // timing.
    Graphics::EndFrame(true);
    // Mean over the iterations, with at least 1 as divisor. A mean of 5 ms gives a ratio of 5 /
    // 16.67, about 0.3.
    const double frameMs = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    constexpr double kBudgetMs = 1000.0 / 60.0;
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["ratio"] = frameMs / kBudgetMs;
    scene.Close();
}
BENCHMARK(BM_SkeletonScene)->Unit(benchmark::kMillisecond);
} // namespace
