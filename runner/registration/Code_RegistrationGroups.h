// The builtin groups whose rows come from several layers. Translated game
// code calls builtins by their index, so each group registers its names in a
// fixed order; the functions and argument counts come from the tables of the
// modules that implement them.
#pragma once

// "Graphic.." and "Resource..": names in their lists' order, rows from the
// drawing, display, asset, sequence, effect, path, object and room tables.
void Builtins_RegisterGraphics();
void Builtins_RegisterResource();
// "File..": the file module's group with the HTTP requests at their place.
void Builtins_RegisterFile();
// "Misc..": events, native libraries, debugging, GIF recording, alarms,
// variables, the collector, the clipboard, dates, game speed and extensions.
void Builtins_RegisterMisc();
// The layer builtins, layer sequences among them, in their fixed order.
void Builtins_RegisterLayers();
