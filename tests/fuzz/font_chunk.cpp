// Fuzzes the font chunk reader ("FONT"): the input is a game data image whose
// font chunks are read in file order, in the record layout that bit 0 of the
// last byte picks (the current one when it is clear); then the first fonts' glyphs, kerning and run widths are
// looked through.
#include "base/console/Console.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

DummyConsole s_quiet;

void LookThrough(CFontVr& font)
{
    const uint32_t codes[] = {'A', 'V', ' ', 0x25AF, 0xFFFF, 0x1F600, 0};
    (void)font.GetLineWidth(codes, 1.0f);
    (void)font.GetRunWidth(codes, 4, 0.5f);
    (void)font.GetLineHeight();
    for (int32_t i = 0; i < font.glyphCount && i < 64; ++i) {
        const FontGlyph* g = font.glyphs[i];
        (void)FontGlyph_FindKerning(g, 'A');
        (void)font.GetGlyph(g->character);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pDebugConsole = &s_quiet;
    if (size > UINT32_MAX || size < 1)
        return 0;
    g_GameHeader.version = (data[size - 1] & 1) != 0 ? 16 : 17;
    const auto length = static_cast<uint32_t>(size);
    // An exact-size copy: reads past the image end trip the address sanitizer.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size]);
    std::memcpy(image.get(), data, size);
    const GameDataImage view{image.get(), length};
    ChunkCursor cursor(image.get(), length);
    Font_Init();
    for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk && !GameData_IsDamaged(); step = cursor.Next()) {
        const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
        if (cursor.Tag() == GameData_Tag("FONT"))
            Font_LoadChunk(chunk);
    }
    for (int32_t i = 0, tested = 0; i < Font_Count() && tested < 16; ++i)
        if (CFontVr* font = Font_Data(i)) {
            LookThrough(*font);
            ++tested;
        }
    Font_Shutdown();
    GameData_ClearDamage();
    return 0;
}
