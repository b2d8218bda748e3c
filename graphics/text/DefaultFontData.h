// The built-in default font the runner carries (generated data).
#pragma once

#include "graphics/text/Font.h"

extern const FontDescription g_DefaultFontDescription;
