/*
 * Checks the text of an error report against the ErrorContext it is composed from, first with
 * contexts filled in by hand and then with one read from the running event and the innermost
 * function. Small builders make a context for each kind of code, and Interpreted adds a code
 * position to one of them.
 */
#include "runner/errors/Error_Report.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/TranslatedFrame.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HeadingCase
{
    const char* what;
    ErrorContext context;
    const char* report;
};

// Fields not set here keep the defaults of ErrorContext, so a context from this builder alone
// names no shader and no room.
ErrorContext Event(int32_t type, int32_t subtype, const char* object)
{
    ErrorContext context;
    context.eventType = type;
    context.eventSubtype = subtype;
    context.eventObjectName = object;
    return context;
}

ErrorContext RoomCode(const char* room)
{
    ErrorContext context = Event(ERROR_EVENT_ROOM_CREATION, -1, "<undefined>");
    context.roomName = room;
    return context;
}

// ERROR_EVENT_SHADER has the same value, -1, as the type before the first event, so the shader
// name is what marks this context as a compilation.
ErrorContext Shader(const char* name, bool fragment)
{
    ErrorContext context = Event(ERROR_EVENT_SHADER, 0, "");
    context.shaderName = name;
    context.fragmentShader = fragment;
    return context;
}

ErrorContext Interpreted(ErrorContext context, const char* code, bool lines)
{
    context.codeName = code;
    context.scriptName = "tsl_hit";
    context.codeHasLines = lines;
    context.codeLine = 7;
    context.sourceLine = "x = y.z;";
    return context;
}

TEST(ErrorReport, HeadingByKindOfCode)
{
    // The action number is 1 unless the code name belongs to an object event, where its last
    // number is used: tsl_Object_o_hud_Draw_3 gives 3.
    const HeadingCase cases[] = {
        {"object event", Event(3, 0, "o_player"),
         "ERROR in\naction number 1\nof  Step Event0\nfor object o_player:\n\n\nboom\n"},
        {"alarm", Event(2, 4, "o_stage"),
         "ERROR in\naction number 1\nof Alarm Event for alarm 4\nfor object o_stage:\n\n\nboom\n"},
        {"room creation code", RoomCode("rm_round1"),
         "FATAL ERROR in Room Creation Code for room rm_round1\n\n\nboom\n\n"},
        {"timeline moment", Event(ERROR_EVENT_TIMELINE_MOMENT, 30, "tl_boss"),
         "ERROR in\naction number 1\nat time step30\nof time line tl_boss:\n\n\nboom\n"},
        {"fragment shader", Shader("sh_flash", true),
         "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_flash\n\n\nboom\n\n"},
        {"vertex shader", Shader("sh_wave", false),
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: sh_wave\n\n\nboom\n\n"},
        // Before the first event the type is -1 too, with no shader compiling.
        {"outside any event", Event(ERROR_EVENT_SHADER, -1, "<undefined>"),
         "ERROR in\naction number 1\nof <Unknown Event>\nfor object <undefined>:\n\n\nboom\n"},
        {"interpreted code with lines", Interpreted(Event(0, 0, "o_go"), "tsl_Script_hit", true),
         "ERROR in\naction number 1\nof Create Event\nfor object o_go:\n\n\nboom\n at tsl_hit (line 7) - x = y.z;\n"},
        {"interpreted code without lines", Interpreted(Event(0, 0, "o_go"), "tsl_Script_hit", false),
         "ERROR in\naction number 1\nof Create Event\nfor object o_go:\n\n\nboom\nat tsl_Script_hit\n"},
        {"object code names its action", Interpreted(Event(8, 0, "o_hud"), "tsl_Object_o_hud_Draw_3", true),
         "ERROR in\naction number 3\nof Draw Event\nfor object o_hud:\n\n\nboom\n at tsl_hit (line 7) - x = y.z;\n"},
    };
    for (const HeadingCase& c : cases)
        EXPECT_EQ(Error_ComposeReport("boom", c.context), c.report) << c.what;
}

TEST(ErrorReport, LongMessagesAreCut)
{
    const std::string message(20000, 'm');
    ErrorContext context = Interpreted(Event(0, 0, "o"), "code", true);
    const std::string source(20000, 's');
    // The context holds just the pointer, so source has to outlive the compose call. Message and
    // source together have 40000 characters, and the report stops at exactly kErrorReportMax.
    context.sourceLine = source.c_str();
    EXPECT_EQ(Error_ComposeReport(message.c_str(), context).size(), kErrorReportMax);
}

TEST(ErrorReport, ContextReadsTheRunningEventAndTheInnermostFunction)
{
    Object_Init();
    const int32_t object = Object_Add();
    Object_Find(object)->SetName("o_player");
    CurrentEventScope event(object, 7, 10);
    TranslatedFrame outer("tsl_Object_o_player_Other_10", nullptr);
    TranslatedFrame inner("tsl_Script_combo", nullptr);

    const ErrorContext context = Error_CurrentContext();
    EXPECT_EQ(context.eventType, 7);
    EXPECT_EQ(context.eventSubtype, 10);
    EXPECT_STREQ(context.eventObjectName, "o_player");
    EXPECT_STREQ(context.scriptName, "tsl_Script_combo");
    // Without interpreted code codeName is null, and the report below ends after the message
    // although scriptName is set.
    EXPECT_EQ(context.codeName, nullptr);
    EXPECT_EQ(Error_ComposeReport("bad", context),
              "ERROR in\naction number 1\nof Other Event: User Defined 0\nfor object o_player:\n\n\nbad\n");
    Object_FreeAll();
}

TEST(ErrorReport, ScriptNameIsUnknownOutsideTranslatedCode)
{
    // No TranslatedFrame is alive here, and the name falls back to a fixed text rather than to
    // null.
    EXPECT_STREQ(Error_CurrentContext().scriptName, "unknown");
}

} // namespace
