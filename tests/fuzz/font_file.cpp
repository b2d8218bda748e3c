// Fuzzes fonts added from font files: the input is written as a font file
// and added as a font; when FreeType accepts it, text is measured and its
// glyphs are rasterised into the glyph cache, plain and as distance fields.
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/options/Options.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

DummyConsole s_quiet;

std::string FontPath()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_font_file_" + std::to_string(getpid()) + ".ttf";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pDebugConsole = &s_quiet;
    g_Options.freeFileAccess = 1;
    g_ErrorsSilenced = 1;
    static const std::string path = FontPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Font_Init();
    const int32_t id = Font_AddFile(path.c_str(), 12.0f, false, false, 0, 255);
    if (CFontVr* font = Font_Data(id)) {
        const uint32_t codes[] = {'A', 'g', ' ', 'W', 0x25AF, 0x4E2D, 0};
        (void)font->GetLineWidth(codes, 0.0f);
        font->EnableSDF(true);
        for (const uint32_t* c = codes; *c != 0; ++c)
            (void)font->GetGlyph(*c);
    }
    Font_Shutdown();
    std::remove(path.c_str());
    return 0;
}
