/*
 * Builds the long error report in two steps. Error_CurrentContext gathers the event, room, shader
 * and interpreter state into an ErrorContext, and Error_ComposeReport writes a heading with the
 * message, then a position if code was running, and cuts the result to the limit. The context
 * borrows its names as bare pointers, so it should be used at once, while those names still exist.
 */
#include "runner/errors/Error_Report.h"

#include "animation/timelines/TimeLine_Table.h"
#include "base/console/Console.h"
#include "graphics/backend/ShaderCompiler.h"
#include "runner/errors/Error_Names.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/VM_ErrorPosition.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kEventObjectPrefix[] = "tsl_Object";

const char* OrUndefined(const char* name)
{
    return name != nullptr ? name : "<undefined>";
}

// Object event code is named after its event, ending in the action's number.
int32_t ActionNumber(const ErrorContext& context)
{
    // Only code with line information and the object prefix carries its action number in its name;
    // other errors use the current action index, counted from 1. The loop below walks back over
    // the closing digits, so a name ending in "_12" gives 12. A name with no closing digits leaves
    // an empty string, which strtol turns into 0.
    const char* name = context.codeName;
    if (name == nullptr || !context.codeHasLines
        || std::strncmp(name, kEventObjectPrefix, sizeof kEventObjectPrefix - 1) != 0)
        return context.actionIndex + 1;
    const char* digits = name + std::strlen(name);
    while (digits > name && digits[-1] >= '0' && digits[-1] <= '9')
        --digits;
    return static_cast<int32_t>(std::strtol(digits, nullptr, 10));
}

void AppendHeading(TErrStreamConsole& report, const char* message, const ErrorContext& context)
{
    // The event type is -1 also before the first event: only a shader that
    // is really being compiled gets the shader heading.
    if (context.eventType == ERROR_EVENT_SHADER && context.shaderName != nullptr) {
        report.Output("FATAL ERROR in %s Shader compilation\n\nShaderName: %s\n\n\n%s\n",
                      context.fragmentShader ? "Fragment" : "Vertex", context.shaderName, message);
        return;
    }
    switch (context.eventType) {
    case ERROR_EVENT_ROOM_CREATION:
        report.Output("FATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", context.roomName, message);
        break;
    case ERROR_EVENT_TIMELINE_MOMENT:
        // For a timeline moment the subtype is the time step and eventObjectName holds the
        // timeline's name.
        report.Output("ERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", ActionNumber(context),
                      context.eventSubtype, context.eventObjectName, message);
        break;
    default:
        report.Output("ERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", ActionNumber(context),
                      Event_GetName(context.eventType, context.eventSubtype), context.eventObjectName, message);
        break;
    }
}

} // namespace

ErrorContext Error_CurrentContext()
{
    ErrorContext context;
    context.eventType = g_EventType;
    context.eventSubtype = g_EventSubtype;
    context.roomName = OrUndefined(Room_Name(Room_CurrentIndex()));
    // g_EventObjectIndex counts in the timeline table during a timeline moment and in the object
    // table otherwise, so the event type must choose the lookup.
    context.eventObjectName = OrUndefined(g_EventType == ERROR_EVENT_TIMELINE_MOMENT ? TimeLine_Name(g_EventObjectIndex)
                                                                                     : Object_Name(g_EventObjectIndex));
    context.shaderName = ShaderCompiler_CurrentName();
    context.fragmentShader = ShaderCompiler_IsFragmentStage();
    VMErrorPosition position;
    // When there is no position, codeName stays null, and that null is what the rest of the report
    // takes as "no code running". Running code without a name becomes "<undefined>" instead, so it
    // still gets its position line.
    if (VM_GetErrorPosition(&position)) {
        context.codeName = OrUndefined(position.codeName);
        context.codeHasLines = position.hasLines;
        context.codeLine = position.line;
        context.sourceLine = position.sourceLine != nullptr ? position.sourceLine : "";
    }
    // Falls back from the innermost stack entry to the code's name and then to "unknown", so
    // scriptName is not null when it is printed or thrown.
    if (g_pStackTraceHead != nullptr && g_pStackTraceHead->name != nullptr)
        context.scriptName = g_pStackTraceHead->name;
    else
        context.scriptName = context.codeName != nullptr ? context.codeName : "unknown";
    return context;
}

std::string Error_ComposeReport(const char* message, const ErrorContext& context)
{
    if (message == nullptr)
        message = "";
    TErrStreamConsole report;
    AppendHeading(report, message, context);
    report.Output("\n");
    if (context.codeName != nullptr) {
        if (context.codeHasLines)
            report.Output(" at %s (line %d) - %s\n", context.scriptName, context.codeLine, context.sourceLine);
        else
            report.Output("at %s\n", context.codeName);
    }
    std::string text(report.Text(), report.Length());
    // The cut takes the end of the text, so after a very long message it is the position line that
    // is lost.
    if (text.size() > kErrorReportMax)
        text.resize(kErrorReportMax);
    return text;
}
