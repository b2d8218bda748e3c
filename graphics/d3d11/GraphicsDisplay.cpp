/*
 * Defines the one shared display record, its pointers null at first.
 */
#include "graphics/d3d11/GraphicsDisplay.h"

GraphicsDisplay g_GraphicsDisplay;
