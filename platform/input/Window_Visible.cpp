/*
 * Defines the window-visible flag, which starts as 1.
 */
#include "platform/input/Window_Visible.h"

uint8_t g_WindowVisible = 1;
