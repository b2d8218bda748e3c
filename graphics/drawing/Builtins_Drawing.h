// The "Graphic.." and "Resource.." builtin groups. Translated game code calls
// builtins by their index, so each group registers its names in a fixed
// order; the functions and argument counts come from the tables of the
// modules that implement them.
#pragma once

void Builtins_RegisterGraphics();
void Builtins_RegisterResource();
