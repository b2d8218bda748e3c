/*
 * Defines the one shared display state, starting from the header's defaults.
 */
#include "graphics/backend/DisplaySettings.h"

DisplaySettings g_DisplaySettings;
