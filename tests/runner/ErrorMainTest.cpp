/*
 * Exercises what happens to an error once it is reported. Either it is shown, which prints it,
 * keeps its text, opens the dialog and ends the game with a failure code, or it is thrown as a
 * ZqTSLException carrying the heading and the call chain. The shown path works through global
 * flags, so the fixture resets them around its tests and swaps the real dialog for one that only
 * counts. A death test follows a script error from a failing event to the process exit.
 */
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "host/window/HostMessages.h"
#include "runner/errors/Error_Dialog.h"
#include "runner/errors/Error_Main.h"
#include "runner/startup/CommandLine.h"
#include "runner/options/Option_Main.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/RefString.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"

#include "tests/runner/EventTestWorld.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int s_dialogsShown = 0;

void NoPreparation() {}
// Abort closes the dialog at its first question, so one call here equals one dialog shown.
ErrorDialogButton AbortAtOnce(const char*)
{
    ++s_dialogsShown;
    return ErrorDialogButton::Abort;
}
bool NoClipboard(const char*)
{
    return true;
}
constexpr ErrorDialogHooks kCountingDialog = {NoPreparation, AbortAtOnce, NoClipboard};

// Puts back everything a shown error changes, and counts dialogs instead of
// showing them.
class ErrorShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_dialogsShown = 0;
        Error_SetDialogHooks(&kCountingDialog);
        Reset();
    }
    void TearDown() override
    {
        Reset();
        Error_SetDialogHooks(nullptr);
    }
    // Also needed between the cases of a table, because g_ErrorShown left at 1 makes the next
    // Error_Show do nothing. It leaves s_dialogsShown and g_ErrorsSilenced alone, so the caller
    // handles those.
    static void Reset()
    {
        g_ErrorShown = 0;
        g_ErrorQuitting = 0;
        g_NewRoom = ROOM_CHANGE_NONE;
        g_RunnerProcess.exitCode = 0;
        g_RunnerSettings.headless = 0;
        g_RunnerSettings.noErrors = 0;
        g_fShowErrors = 1;
        Error_FreeLastText();
        // The posted quit must not reach a later test's message pump.
        HostMessage message;
        while (HostMessage_Peek(message)) {
        }
    }
};

// Frames are listed innermost first, the reverse of their construction. A line of 12 is appended
// to the name, while -1 means no known line and leaves the bare name.
TEST(ErrorMain, StackLinesNameEachFrameAndItsKnownLine)
{
    TranslatedFrame event("tsl_Object_o_stage_Draw_0", nullptr);
    event.SetLine(-1);
    TranslatedFrame script("tsl_Script_hud", nullptr);
    script.SetLine(12);
    EXPECT_EQ(Error_StackTraceLines(), (std::vector<std::string>{"tsl_Script_hud (line 12)", "tsl_Object_o_stage_Draw_0"}));
}

TEST_F(ErrorShow, ShownErrorPrintsRecordsAndEndsTheGameWithAFailureCode)
{
    ConsoleCapture console(g_pSecondMainConsole);
    CurrentEventScope event(-1, EVENT_DESTROY, 0);
    Error_Handle("boom at 3", true, true);

    // The console gets the prefix, the report and one more line end: the report itself closes with
    // one after its message, so two appear here, while the kept text checked below has just one.
    EXPECT_EQ(console.Text(), "ERROR!!! :: ERROR in\naction number 1\nof Destroy Event\nfor object <undefined>:\n\n\n"
                              "boom at 3\n\n");
    EXPECT_EQ(g_ErrorShown, 1);
    EXPECT_EQ(g_ErrorQuitting, 1);
    EXPECT_EQ(g_NewRoom, ROOM_CHANGE_ABORT);
    EXPECT_EQ(g_RunnerProcess.exitCode, 1);
    EXPECT_STREQ(RefString_Text(Error_LastText()),
                 "ERROR in\naction number 1\nof Destroy Event\nfor object <undefined>:\n\n\nboom at 3\n");
    EXPECT_EQ(s_dialogsShown, 1);
    HostMessage message;
    bool quitPosted = false;
    while (HostMessage_Peek(message))
        quitPosted = quitPosted || message.type == HostMsg::Quit;
    EXPECT_TRUE(quitPosted);
}

// g_ErrorShown works as a latch: the second call finds it set and does not print, replace the kept
// text or open a dialog.
TEST_F(ErrorShow, AfterTheFirstShownErrorLaterOnesAreIgnored)
{
    ConsoleCapture console(g_pSecondMainConsole);
    Error_Show("first", true);
    Error_Show("second", true);
    EXPECT_EQ(console.Text(), "ERROR!!! :: first\n");
    EXPECT_STREQ(RefString_Text(Error_LastText()), "first");
    EXPECT_EQ(s_dialogsShown, 1);
}

// The failure code 1 takes the place of an exit code of 0 only, so 3 survives.
TEST_F(ErrorShow, AnExitCodeTheGameChoseIsKept)
{
    ConsoleCapture console(g_pSecondMainConsole);
    g_RunnerProcess.exitCode = 3;
    Error_Show("late", true);
    EXPECT_EQ(g_RunnerProcess.exitCode, 3);
}

TEST_F(ErrorShow, OnlyTheDialogIsSuppressedByNoErrorsAndHeadless)
{
    struct Case
    {
        uint8_t headless;
        uint8_t showErrors;
        int dialogs;
    };
    // Of the four combinations only headless 0 with showErrors 1 opens a dialog; the console line,
    // the room change and exit code 1 come regardless.
    for (const Case c : {Case{0, 1, 1}, Case{0, 0, 0}, Case{1, 1, 0}, Case{1, 0, 0}}) {
        // Has to come before the case's settings: it clears the latch set by the previous case,
        // but also puts headless back to 0 and g_fShowErrors to 1.
        Reset();
        s_dialogsShown = 0;
        g_RunnerSettings.headless = c.headless;
        g_fShowErrors = c.showErrors;
        ConsoleCapture console(g_pSecondMainConsole);
        Error_Show("oops", true);
        EXPECT_EQ(s_dialogsShown, c.dialogs) << int(c.headless) << int(c.showErrors);
        EXPECT_EQ(console.Text(), "ERROR!!! :: oops\n");
        EXPECT_EQ(g_NewRoom, ROOM_CHANGE_ABORT);
        EXPECT_EQ(g_RunnerProcess.exitCode, 1);
    }
}

TEST_F(ErrorShow, SilencedErrorsStillEndTheGameWithoutTheConsoleLine)
{
    ConsoleCapture console(g_pSecondMainConsole);
    g_ErrorsSilenced = 1;
    Error_Show("quiet", true);
    g_ErrorsSilenced = 0;
    EXPECT_EQ(console.Text(), "");
    EXPECT_EQ(g_NewRoom, ROOM_CHANGE_ABORT);
}

TEST_F(ErrorShow, NoErrorsFromTheCommandLineOutlastsTheOptionsReset)
{
    ParseCommandLine("p -noerrors");
    ASSERT_EQ(g_fShowErrors, 0);
    // Every chunk walk starts with a reset of the options.
    Options_Reset();
    EXPECT_EQ(g_fShowErrors, 0);
    ConsoleCapture console(g_pSecondMainConsole);
    Error_Show("no dialog", true);
    EXPECT_EQ(s_dialogsShown, 0);

    // Options_Reset sets g_fShowErrors according to noErrors, so with the setting cleared the next
    // reset turns the dialog back on.
    g_RunnerSettings.noErrors = 0;
    Options_Reset();
    EXPECT_EQ(g_fShowErrors, 1);
}

TEST(ErrorMain, InALoadedGameTheReportIsThrownWithItsHeadingAndChain)
{
    // An earlier test may have shown an error; the throw must not show one.
    g_ErrorShown = 0;
    // The variable map marks a loaded game and outlives a single test, so it is created only if an
    // earlier test has not done so.
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    CurrentEventScope event(-1, EVENT_OTHER, 62);
    TranslatedFrame outer("tsl_Object_o_net_Other_62", nullptr);
    outer.SetLine(3);
    TranslatedFrame inner("tsl_Script_parse", nullptr);
    inner.SetLine(-1);
    try {
        Error_Handle("bad json", true, false);
        FAIL() << "not thrown";
    } catch (const ZqTSLException& thrown) {
        EXPECT_STREQ(thrown.Message(), "bad json");
        EXPECT_STREQ(thrown.LongMessage(),
                     "ERROR in\naction number 1\nof Async Event: HTTP\nfor object <undefined>:\n\n\nbad json\n");
        EXPECT_STREQ(thrown.Script(), "tsl_Script_parse");
        // The unknown line -1 of the innermost frame is reported as 0 here, while the chain below
        // leaves it out.
        EXPECT_EQ(thrown.Line(), 0);
        EXPECT_EQ(thrown.StackTrace(), (std::vector<std::string>{"tsl_Script_parse", "tsl_Object_o_net_Other_62 (line 3)"}));
    }
    EXPECT_EQ(g_ErrorShown, 0);
}

// The death test's event: a step event that calls a script which fails.
void FailingStep(ZqObjectBase* self, ZqObjectBase*)
{
    TranslatedFrame event("tsl_Object_o_player_Step_0", self);
    event.SetLine(4);
    TranslatedFrame script("tsl_Script_hit", self);
    script.SetLine(12);
    ReportError("variable %s not set before reading it", "hp");
}

std::string AsRegex(const std::string& text)
{
    std::string regex = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            regex += '\\';
        regex += c;
    }
    return regex + "$";
}

class ErrorInEventDeathTest : public EventTestWorld
{
protected:
    void SetUp() override
    {
        // A loaded game: reports become script exceptions.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        EventTestWorld::SetUp();
    }
};

TEST_F(ErrorInEventDeathTest, UncaughtScriptErrorInAnEventPrintsHeadingAndChainAndExitsWithOne)
{
    const int32_t player = AddObject();
    Object_Find(player)->SetName("o_player");
    AddEvent(player, EVENT_STEP, EVENT_STEP_NORMAL, FailingStep);
    PrepareEvents();
    CInstance* instance = AddInstance(player);
    const std::string row(92, '#');
    const std::string expected = "ERROR!!! :: " + row + "\n" +
                                 "ERROR in\naction number 1\nof  Step Event0\nfor object o_player:\n\n\n"
                                 "variable hp not set before reading it\n" +
                                 row + "\n" + "tsl_Script_hit (line 12)\ntsl_Object_o_player_Step_0 (line 4)\n\n";
    // The statement runs in a child process, so the headless setting and the redirected stream do
    // not reach other tests. EXPECT_EXIT matches standard error only, hence the dup2 of it over
    // standard output; flushing first keeps text buffered earlier out of the match.
    EXPECT_EXIT(
        {
            g_RunnerSettings.headless = 1;
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            PerformInstanceEvent(instance, instance, EVENT_STEP, EVENT_STEP_NORMAL);
        },
        ::testing::ExitedWithCode(1), AsRegex(expected));
}

} // namespace
