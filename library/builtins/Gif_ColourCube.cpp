/*
 * Computes the palette's colour table on first use and hands out the same table from then on.
 */
#include "library/builtins/Gif_ColourCube.h"

namespace
{
struct CubeTable
{
    GifColorType colours[kGifPaletteSize];

    CubeTable()
    {
        for (int r = 0; r < 8; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b)
                {
                    GifColorType& c = colours[r * 32 + g * 4 + b];
                    // floor((level + 0.5) * 255 / levels) in integers
                    c.Red = static_cast<GifByteType>((r * 2 + 1) * 255 / 16);
                    c.Green = static_cast<GifByteType>((g * 2 + 1) * 255 / 16);
                    // Blue has only four levels, hence the divisor 8: b from 0 to 3 gives 31, 95,
                    // 159 and 223.
                    c.Blue = static_cast<GifByteType>((b * 2 + 1) * 255 / 8);
                }
    }
};
} // namespace

const GifColorType* Gif_CubeColours()
{
    // Lives until the program ends; callers must not free it.
    static const CubeTable table;
    return table.colours;
}
