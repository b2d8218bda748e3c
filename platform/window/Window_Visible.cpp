/*
 * Holds the flag for the window's visibility, which starts as shown.
 */
#include "platform/window/Window_Visible.h"

uint8_t g_WindowVisible = 1;
