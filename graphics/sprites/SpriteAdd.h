// Sprites added and replaced from image files at run time: PNG, JPEG and GIF
// files looked up in the save area first, then beside the program.
#pragma once

#include <cstdint>

// A new sprite cut from the file into `frames` frames; its index, or -1
// (nothing added) when the name is empty, the file is missing or it does not
// decode.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   int32_t xorigin, int32_t yorigin);
// The sprite's frames replaced by the file's (an empty slot gets a sprite);
// false for an index outside the table, a missing file or one that does not
// decode.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                    int32_t xorigin, int32_t yorigin);
