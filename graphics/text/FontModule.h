// State the font module shares between its files: the FreeType library, the
// spread new fonts start with, the antialias flag of fonts added from files
// and the frame stamp of glyph-cache cells.
#pragma once

#include <cstdint>

struct FT_LibraryRec_;

FT_LibraryRec_* Font_FreeTypeLibrary();
// Initialises FreeType once and reads its default distance-field spread.
void Font_InitFreeType();
int32_t Font_DefaultSDFSpread();
bool Font_GetAddAntialias();
void Font_SetAddAntialias(bool on);
// The frame number glyph-cache cells are stamped with.
uint32_t Font_CurrentFrame();
// The "bsdf" spread FreeType currently renders distance fields with.
int32_t Font_LibrarySpread();
void Font_SetLibrarySpread(int32_t spread);
// The side of a face's glyph-cache page: font_texture_page_size, halved
// while the page would hold more than four cells (line height + 4 by the
// widest advance + 4) per map entry.
int32_t Font_GlyphCachePageSide(int32_t lineHeight, int32_t maxAdvance, int32_t mapEntries);
