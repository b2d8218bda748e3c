/*
 * Defines the shared option and setting globals with the values they hold until other code writes
 * them.
 */
#include "base/options/Options.h"

GameOptions g_Options;

uint8_t g_fShowErrors = 1;
uint8_t g_fInAWindow = 0;
int32_t g_SleepMargin = 10;
uint8_t g_fSleepMarginFromCommandLine = 0;
uint8_t g_fDebugMode = 0;
int32_t g_DebugFlags = 0;
uint8_t g_fTrace = 0;
uint8_t g_fStorePlatform = 0;
uint32_t g_DrawColour = 0xFF000000u;
uint32_t g_DefaultDrawColour = 0xFF000000u;
