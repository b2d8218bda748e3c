/*
 * Defines the one display settings record that other modules share.
 */
#include "graphics/d3d11/DisplaySettings.h"

DisplaySettings g_DisplaySettings;
