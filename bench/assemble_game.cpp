// The game assembler on games of many scripts, and of many events of one
// object: reading the text and writing the game data file, per game. The
// time grows with the text (oN), not with its square.
#include "tools/bytecode/BytecodeGameText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

// Each script prints its own text through a builtin, and each event writes
// an instance variable of its own.
std::string GameText(int64_t scripts, int64_t events)
{
    std::string text = ".game Many\n.globals calls\n.object o_many\n";
    for (int64_t i = 0; i < scripts; ++i)
        text += ".script s" + std::to_string(i) + " 1\n    push.v $argument0$ #-15\n    push.s \"script " +
                std::to_string(i) + "\"\n    call.i show_debug_message #1\n    popz.v\n";
    for (int64_t i = 0; i < events; ++i)
        text += ".event o_many other " + std::to_string(i) + "\n    push.i 1\n    conv.i.v\n    pop.v.v $v" +
                std::to_string(i) + "$ #-1\n";
    return text;
}

void Assemble(benchmark::State& state, const std::string& text)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_assemble_game_" + std::to_string(getpid()) + ".win"))
            .string();
    for (auto _ : state) {
        std::string error;
        const ListingGame game = Bytecode_ReadGameText(text, error);
        if (error.empty())
            error = Bytecode_WriteGame(game, path);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::remove(path.c_str());
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_AssembleScripts(benchmark::State& state)
{
    Assemble(state, GameText(state.range(0), 0));
}
BENCHMARK(BM_AssembleScripts)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_AssembleEvents(benchmark::State& state)
{
    Assemble(state, GameText(0, state.range(0)));
}
BENCHMARK(BM_AssembleEvents)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
