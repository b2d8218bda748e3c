// Linked into every fuzz target: libFuzzer's entry calls this once before the
// first input, and it installs the layer hooks as the runner's entry does.
#include "runner/layerhooks/LayerHooks.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Runner_InstallLayerHooks();
    return 0;
}
