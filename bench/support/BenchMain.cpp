// The entry of every benchmark program: the layer hooks first, as the
// runner's entry installs them, then Google Benchmark's own main.
#include "runner/layerhooks/LayerHooks.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
