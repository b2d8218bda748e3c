// Renders the runner's built-in default font (DejaVu Sans Mono, 11 points at
// 96 dpi, characters 32 to 127) into a 256 x 128 page and writes it, as a PNG
// with its glyph records, into the C++ source given as the argument
// (graphics/text/DefaultFontData.cpp). Run by hand when the font changes; the
// output is checked in.
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "runner/layerhooks/LayerHooks.h"
#include "tools/cli/ToolUsage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace
{
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int kPageWidth = 256, kPageHeight = 128;
constexpr int kFirst = 32, kLast = 127, kGap = 2;
} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 2,
                         "usage: bake_default_font OUTPUT.cpp\n"
                         "Renders the built-in default font and writes it, with its glyph records, as C++ source.\n",
                         exitCode))
        return exitCode;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontFile, 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, 11 * 64, 96, 96) != 0)
    {
        std::fprintf(stderr, "cannot open %s\n", kFontFile);
        return 1;
    }
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
    std::vector<uint8_t> rgba(kPageWidth * kPageHeight * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    struct Glyph
    {
        int code, x, y, w, h, shift, offset;
    };
    std::vector<Glyph> glyphs;
    int penX = kGap, penY = kGap;
    for (int code = kFirst; code <= kLast; ++code)
    {
        FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER);
        const FT_GlyphSlot slot = face->glyph;
        const int shift = static_cast<int>((slot->advance.x + 63) >> 6);
        if (penX + shift + kGap > kPageWidth)
        {
            penX = kGap;
            penY += lineHeight + kGap;
        }
        // The glyph image is the whole advance box of a line, the ink drawn
        // where it lies relative to the pen and the ascender line.
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
            {
                const int x = penX + slot->bitmap_left + static_cast<int>(col);
                const int y = penY + ascender - slot->bitmap_top + static_cast<int>(row);
                if (x < penX || x >= penX + shift || y < penY || y >= penY + lineHeight)
                    continue;
                rgba[(y * kPageWidth + x) * 4 + 3] = bitmap.buffer[row * bitmap.pitch + col];
            }
        glyphs.push_back({code, penX, penY, shift, lineHeight, shift, 0});
        penX += shift + kGap;
    }
    if (penY + lineHeight + kGap > kPageHeight)
    {
        std::fprintf(stderr, "the glyphs do not fit the page\n");
        return 1;
    }
    uint64_t pngSize = 0;
    uint8_t* png = PNG_Encode(rgba.data(), kPageWidth, kPageHeight, &pngSize);
    std::ofstream out(argv[1]);
    out << "// The built-in default font: DejaVu Sans Mono, 11 points at 96 dpi,\n"
           "// made by tools/bin/bake_default_font.cpp (do not edit by hand).\n"
           "#include \"graphics/text/DefaultFontData.h\"\n\n"
           "namespace\n{\nconst int16_t kGlyphs[][8] = {\n";
    for (const Glyph& g : glyphs)
        out << "    {" << g.code << ", " << g.x << ", " << g.y << ", " << g.w << ", " << g.h << ", " << g.shift << ", "
            << g.offset << ", 0},\n";
    out << "};\n\nconst uint8_t kImage[] = {";
    for (uint64_t i = 0; i < pngSize; ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(png[i]) << ",";
    out << "\n};\n} // namespace\n\n"
           "const FontDescription g_DefaultFontDescription = {\n"
           "    \"builtin\", \"DejaVu Sans Mono\", 11, 1, 0, 32u | 1u << 16 | 3u << 24, 127, 1.0f, 1.0f,\n"
           "    static_cast<int32_t>(sizeof kGlyphs / sizeof kGlyphs[0]), kGlyphs, kImage, sizeof kImage,\n};\n";
    MemoryManager::Free(png);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
