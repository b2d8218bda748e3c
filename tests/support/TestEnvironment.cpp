// Compiled into every test executable: tests that draw or play sound run for
// real on the headless drivers, and fixtures find the source and build trees.
// Values already set in the environment win.
#include <cstdlib>

namespace {

struct TestEnvironment
{
    TestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("BM_SOURCE_DIR", BM_SOURCE_DIR, 0);
        setenv("BM_BINARY_DIR", BM_BINARY_DIR, 0);
    }
};

const TestEnvironment s_testEnvironment;

} // namespace
