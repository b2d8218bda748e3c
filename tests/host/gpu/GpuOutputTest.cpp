// The display behind a swap chain: refresh boundaries, the software
// renderer test, and what an offscreen window's swap chain reports.
#include "host/gpu/GpuOutput.h"
#include "host/gpu/GpuSwapChain.h"
#include "tests/support/GpuTestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// The boundary lies strictly after now, so a time already on one moves on a full period: 16666
// gives 33332. For 50000 three periods make 49998, which has passed, so the answer is the fourth,
// 66664. A zero period returns now unchanged.
TEST(GpuOutput, TheNextBoundaryIsTheFirstWholePeriodAfterNow)
{
    struct Case
    {
        int64_t now;
        int64_t period;
        int64_t next;
    };
    const Case cases[] = {
        {0, 16666, 16666},     {1, 16666, 16666},     {16665, 16666, 16666},
        {16666, 16666, 33332}, {50000, 16666, 66664}, {123, 0, 123}, // no period: no wait
    };
    for (const Case& c : cases)
        EXPECT_EQ(GpuOutput_NextBoundary(c.now, c.period), c.next) << c.now << " " << c.period;
}

TEST(GpuOutput, SoftwareRenderersAreToldByTheirRendererString)
{
    EXPECT_TRUE(Gpu_IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(Gpu_IsSoftwareRenderer("softpipe"));
    EXPECT_TRUE(Gpu_IsSoftwareRenderer("Software Rasterizer"));
    // This hardware string also contains "LLVM 15.0.6", so the mere mention of LLVM must not mark
    // a renderer as software.
    EXPECT_FALSE(Gpu_IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(Gpu_IsSoftwareRenderer(""));
}

TEST(GpuOutput, OnlyTheThreadedSoftwareRendererWithThreadsRasterisesOnWorkers)
{
    struct Case
    {
        const char* renderer;
        const char* threads; // LP_NUM_THREADS, null for unset
        bool workers;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4", true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "0", false}, // drawn on the caller's thread
        {"softpipe", nullptr, false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", nullptr, false},
    };
    const char* kept = std::getenv("LP_NUM_THREADS");
    // The value is copied because the setenv and unsetenv calls in the loop may invalidate the
    // pointer that getenv returned. The kept pointer is afterwards tested only for null, which
    // tells an unset variable from an empty one.
    const std::string saved = kept ? kept : "";
    for (const Case& c : cases) {
        if (c.threads)
            setenv("LP_NUM_THREADS", c.threads, 1);
        else
            unsetenv("LP_NUM_THREADS");
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so the environment is
        // still restored below.
        EXPECT_EQ(Gpu_RasterisesOnWorkers(c.renderer), c.workers) << c.renderer << " " << (c.threads ? c.threads : "-");
    }
    if (kept)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

TEST(GpuOutput, AnOffscreenSwapChainFindsItsDisplayButLeavesTheWaitToSleeping)
{
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu.Open());
    {
        // The inner block destroys the swap chain and the output before gpu.Close(), since the
        // swap chain was built on the device and window that gpu holds.
        GpuSwapChain swapChain(gpu.device, gpu.window, 64, 64);
        EXPECT_FALSE(swapChain.SwapWaits()); // no real display to wait for
        GpuOutput output;
        ASSERT_EQ(swapChain.GetContainingOutput(&output), GPU_OK);
        GpuOutputDesc desc{};
        ASSERT_EQ(output.GetDesc(&desc), GPU_OK);
        EXPECT_GT(desc.desktopRight - desc.desktopLeft, 0);
        EXPECT_GT(desc.desktopBottom - desc.desktopTop, 0);
        // Both calls must succeed even though SwapWaits() is false.
        EXPECT_EQ(output.WaitForVBlank(), GPU_OK);
        EXPECT_EQ(swapChain.Present(1), GPU_OK);
    }
    gpu.Close();
}

} // namespace
