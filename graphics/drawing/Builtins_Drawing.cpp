/*
 * Both group registration calls do nothing here and keep no state.
 */
#include "graphics/drawing/Builtins_Drawing.h"

void Builtins_RegisterGraphics() {}

void Builtins_RegisterResource() {}
