// Distance-field text: the bracket that switches to the game's distance-field
// shader (with linear filtering) around the drawing of a font whose glyphs
// are distance fields, and the FreeType spread those glyphs are made with.
#pragma once

#include <cstdint>

class CFontVr;
struct Shader;

void Font_BeginSDF(CFontVr* font);
void Font_EndSDF();
// The shader the bracket uses (null without one); forgetting it ends any
// bracket left open.
Shader* Font_GetSDFShader();
void Font_ForgetSDFShader();
