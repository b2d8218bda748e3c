// Animated GIF recordings from surfaces: gif_open starts one, each
// gif_add_surface appends a surface's content as a 256-colour frame (the
// fixed colour cube or a learned palette), gif_save and gif_save_buffer
// encode the whole file into a byte buffer through giflib.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_GifOpen);
LIBRARY_BUILTIN(F_GifAddSurface);
LIBRARY_BUILTIN(F_GifSave);
LIBRARY_BUILTIN(F_GifSaveBuffer);

// Adds gif_add_surface, gif_save, gif_save_buffer and gif_open.
void Gif_RegisterBuiltins();
