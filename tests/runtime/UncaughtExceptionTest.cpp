/*
 * Checks what happens to an exception that no script catches: the text printed for it and the exit
 * code of the process. HandleUncaughtException ends the process, so those tests run it in the
 * child of a death test, where an installed handler cannot affect the parent.
 */
#include "base/console/ReportError.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Death tests match standard error: the runner prints its error text on
// standard output, so the child sends that to standard error too.
void StdoutToStderr()
{
    // Flushing first sends text buffered so far to the old output; after dup2 it would land in the
    // matched stream.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

ZqTSLException RaisedInTwoScripts()
{
    try {
        TranslatedFrame outer("tsl_Script_outer", nullptr);
        outer.SetLine(4);
        TranslatedFrame inner("tsl_Script_inner", nullptr);
        inner.SetLine(11);
        ReportError("division by zero");
    } catch (const ZqTSLException& e) {
        return e;
    }
    // Reached only if ReportError returns, and then the empty exception makes the callers'
    // comparisons fail.
    return ZqTSLException(nullptr, nullptr, nullptr, 0, {});
}

TEST(UncaughtException, ErrorTextIsTheLongMessageBetweenRowsAndTheStack)
{
    const ZqTSLException e = RaisedInTwoScripts();
    const std::string row(92, '#');
    EXPECT_EQ(UncaughtException_Text(e), row + "\n" + e.LongMessage() + row + "\n" +
                                             "tsl_Script_inner (line 11)\ntsl_Script_outer (line 4)\n");
}

TEST(UncaughtException, ThrownValueIsPrintedAsItsText)
{
    TestValue three = Num(3);
    EXPECT_EQ(UncaughtException_Text(ZqTSLException(three.get())), "3\n");
}

TEST(UncaughtExceptionDeathTest, WithoutAHandlerTheErrorIsShownAndTheExitCodeIs1)
{
    // Clears any handler so that the default path is taken.
    RValue_InitUnset(&g_UnhandledExceptionHandler);
    const ZqTSLException e = RaisedInTwoScripts();
    EXPECT_EXIT(
        {
            StdoutToStderr();
            HandleUncaughtException(e);
        },
        ::testing::ExitedWithCode(1),
        "ERROR!!! :: #{92}\nERROR in\n.*division by zero\n#{92}\ntsl_Script_inner \\(line 11\\)\ntsl_Script_outer \\(line 4\\)\n");
}

RValue* HandlerReturning3(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    // The handler receives the exception struct.
    if (argc == 1 && RValue_GetKind(args[0]) == VALUE_OBJECT) {
        // Printing the message proves that the handler was given the struct of the original error.
        RValue* message = args[0]->pObj->FindMemberByName("message");
        std::fprintf(stderr, "handler saw: %s\n", message != nullptr ? RValue_GetStringText(message) : "?");
    }
    RValue_FromReal(result, 3.0);
    return result;
}

RValue* HandlerReturningText(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    // The text does not convert to a number, which ends up as exit code 0.
    RValue_InitString(result, "not a number");
    return result;
}

// Sets the game's handler (in the child process of a death test).
void InstallHandler(TSLScriptFunction function)
{
    auto* handler = new CScriptRef();
    handler->m_pNativeEntry = function;
    // The pointer and kind are written directly, without releasing an earlier handler.
    g_UnhandledExceptionHandler.pObj = handler;
    g_UnhandledExceptionHandler.kind = VALUE_OBJECT;
}

TEST(UncaughtExceptionDeathTest, TheGamesHandlerDecidesTheExitCode)
{
    const ZqTSLException e = RaisedInTwoScripts();
    EXPECT_EXIT(
        {
            StdoutToStderr();
            InstallHandler(HandlerReturning3);
            HandleUncaughtException(e);
        },
        ::testing::ExitedWithCode(3), "handler saw: division by zero\n");
}

// The handler's result is converted silently: no error is shown for it.
TEST(UncaughtExceptionDeathTest, AHandlerResultThatIsNoNumberIsConvertedSilently)
{
    const ZqTSLException e = RaisedInTwoScripts();
    EXPECT_EXIT(
        {
            StdoutToStderr();
            InstallHandler(HandlerReturningText);
            HandleUncaughtException(e);
        },
        ::testing::ExitedWithCode(0), "^$");
}

} // namespace
