// Measuring text with the built-in font: string_width's work (decoding,
// splitting into lines, glyph lookups) on 1 KiB of text, unwrapped and
// wrapped at 200 pixels. "ratio" is its time over a plain C++ loop that sums
// the same advances from a table indexed by character.
#include "graphics/text/Font.h"
#include "graphics/text/TextDraw.h"
#include "graphics/text/TextState.h"

#include "PairedTiming.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string MakeText()
{
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta\n"};
    std::string text;
    for (int i = 0; text.size() < 1024; ++i)
        text += words[i % 4];
    return text;
}

// The baseline: the widest line by advances from a flat table.
int32_t PlainWidest(const std::string& text, const int32_t (&advance)[128])
{
    int32_t widest = 0, width = 0;
    for (const char c : text)
    {
        if (c == '\n')
        {
            widest = std::max(widest, width);
            width = 0;
            continue;
        }
        width += advance[static_cast<unsigned char>(c) & 127];
    }
    return std::max(widest, width);
}

void BM_StringWidth(benchmark::State& state)
{
    const int32_t wrap = static_cast<int32_t>(state.range(0));
    Text_SetFont(-1);
    CFontVr* font = Text_SelectFont();
    int32_t advance[128] = {};
    for (int c = 0; c < 128; ++c)
        advance[c] = font->GetGlyphShift(static_cast<uint32_t>(c));
    const std::string text = MakeText();
    PairedTiming timing;
    for (auto _ : state)
    {
        timing.Baseline([&] { benchmark::DoNotOptimize(PlainWidest(text, advance)); });
        timing.Subject([&] { benchmark::DoNotOptimize(Text_StringWidth(text.c_str(), -1, wrap)); });
    }
    timing.Report(state, "table", "string_width", static_cast<double>(text.size()));
    Text_Shutdown();
}
BENCHMARK(BM_StringWidth)->Arg(-1)->Arg(200);
} // namespace
