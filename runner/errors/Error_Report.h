// The long error report: a heading naming the failing event, timeline
// moment, room creation code or shader compilation, the message, and the
// position in interpreted code when there is one.
#pragma once

#include "runtime/code/CurrentEvent.h"

#include <cstdint>
#include <string>

// What the heading is made of, gathered when the error is raised.
struct ErrorContext
{
    int32_t eventType = 0;
    int32_t eventSubtype = 0;
    int32_t actionIndex = 0;            // headings show it + 1
    const char* roomName = "";          // room creation code
    const char* eventObjectName = "";   // the event's object, or the timeline of a moment
    const char* shaderName = nullptr;   // the shader being compiled; null when none
    bool fragmentShader = false;
    const char* scriptName = "";        // the innermost translated function, else the code's name
    const char* codeName = nullptr;     // interpreted code running; null when none
    bool codeHasLines = false;
    int32_t codeLine = 0;
    const char* sourceLine = "";
};

// Longest report text; longer ones are cut.
constexpr uint32_t kErrorReportMax = 32767;

// The current-event state, the room, the shader and the interpreter's
// position as they stand now.
ErrorContext Error_CurrentContext();

// The long text for the message in the context.
std::string Error_ComposeReport(const char* message, const ErrorContext& context);
