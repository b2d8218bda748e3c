// Game options: the values the options chunk ("OPTN") sets, and the runner
// settings that the command line, the options chunk and the options file all
// touch.
#pragma once

#include <cstdint>

// Options whose meaning this runner does not use are kept under their
// letters; nothing reads them.
struct GameOptions
{
    uint8_t fullScreen = 0;
    uint8_t optionA = 0;
    uint8_t audioOption = 0;       // AGRP is read only when set
    uint8_t optionB = 0;
    uint8_t showCursor = 1;
    int32_t scaleValue = 100;
    uint8_t optionC = 0;
    uint8_t optionD = 0;
    uint32_t windowColour = 0xFFFFFF;
    uint8_t optionE = 0;
    int32_t valueF = 0;
    uint8_t switchFullScreenAltEnter = 1;
    uint8_t optionG = 1, optionH = 1, optionI = 1, optionJ = 1, optionK = 1;
    int32_t valueM = 0;
    uint8_t pauseWhenInactive = 0;
    uint8_t optionN = 0;
    uint8_t optionO = 0;
    uint8_t optionP = 1;
    const char* textQ = nullptr;   // points into the image
    uint8_t optionR = 0;
    int32_t valueS = 255;
    uint8_t optionT = 1;
    uint8_t optionU = 0;
    uint8_t abortOnError = 0;
    uint8_t optionX = 0;
    uint8_t optionY = 0;           // format version 5 and above
    uint8_t freeFileAccess = 0;    // paths are not tested against the whitelist
    uint8_t wholePixelBoundingBoxes = 0;
    uint8_t arrayCopyOnWrite = 0;
    // Named constants of the game: constantCount names and values (copies).
    int32_t constantCount = 0;
    char** constantNames = nullptr;
    char** constantValues = nullptr;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
};
extern GameOptions g_Options;

// Settings shared with the command line ("-noerrors", "-inawindow",
// "-sleepmargin", "-debug", "-trace", "-steam").
extern uint8_t g_fShowErrors;          // 1 at start; Options_Reset sets it back to 1 unless "-noerrors" was given
extern uint8_t g_fInAWindow;           // the game starts windowed
extern int32_t g_SleepMargin;          // milliseconds, 10 at start
extern uint8_t g_fSleepMarginFromCommandLine;
extern uint8_t g_fDebugMode;
extern int32_t g_DebugFlags;           // debug verbosity bits; debug mode sets it to 2
extern uint8_t g_fTrace;               // script-call tracing
extern uint8_t g_fStorePlatform;       // external-library builtins are not registered
// The drawing colour the options chunk's "@@DrawColour" sets (current and default).
extern uint32_t g_DrawColour;
extern uint32_t g_DefaultDrawColour;
