// Writes the game's Latin font file: make_pixel_font OUTPUT. The pixel font
// at 8 pixels per em, the size the game asks for (6 points at 96 dpi).
#include "runner/layerhooks/LayerHooks.h"
#include "tools/common/ToolMain.h"
#include "tools/pixelfont/PixelGlyphs.h"

#include <fstream>

namespace {

constexpr int kPixelSize = 8;

bool Write(const char* path)
{
    std::ofstream out(path, std::ios::binary);
    out << PixelFont_Bdf(kPixelSize);
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    return ToolMain_WriteOne(argc, argv, "make_pixel_font",
                             "usage: make_pixel_font OUTPUT\n"
                             "Writes the pixel font as a BDF file (the game's Latin font \"dat1\").\n",
                             &Write);
}
