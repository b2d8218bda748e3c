#include "graphics/backend/GraphicsDisplay.h"

GraphicsDisplay g_GraphicsDisplay;
