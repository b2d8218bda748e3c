// The text state: the current font and the alignments that draw_text and
// its family use, and the built-in default font drawn when no valid font is
// set.
#pragma once

#include <cstdint>

class CFontVr;

void Text_SetFont(int32_t id);
int32_t Text_GetFont();
// 1 and 2 are kept; any other value stores 0.
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// The font the next draw or measure uses: the current font when it exists,
// else the default font. Returns it.
CFontVr* Text_SelectFont();
CFontVr* Text_FontInUse();
CFontVr* Text_CreateDefaultFont();
// At game end: no font, left and top alignment, the default draw colour and
// an opaque draw alpha.
void Text_ResetState();
// At program end: destroys the default font, then resets.
void Text_Shutdown();
