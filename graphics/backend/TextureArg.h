// How graphics builtins read a texture argument: a texture page index, or
// the address of a live texture page entry (what sprite_get_texture and
// font_get_texture give), which stands for its page.
#pragma once

#include "runtime/code/RValue.h"

struct TextureRecord;

// The page index of argument i, or -1 when it names no page.
int TextureArg_Page(const RValue* args, int i);
// The device texture of the page of argument i, loading it first; null when
// the argument names no page or it is not ready.
TextureRecord* TextureArg_Texture(const RValue* args, int i);
