/*
 * Decides whether an error is logged, thrown or shown. Error_Handle logs the bare text off the
 * main thread; on it, it composes the long report and either throws it or passes it to Error_Show.
 * That runs the dialog first, then stores the text and sets the flags, room code and exit code
 * that end the game. g_ErrorQuitting stops later calls of Error_Show, but not the logging or
 * throwing in Error_Handle.
 */
#include "runner/errors/Error_Main.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/threads/MainThread.h"
#include "platform/input/IO_Clear.h"
#include "platform/window/MainWindow.h"
#include "runner/errors/Error_Dialog.h"
#include "runner/errors/Error_Report.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/RefString.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/Run_NewRoom.h"

#include <cstdio>
#include <cstdlib>

uint8_t g_ErrorQuitting = 0;

namespace {

void ReplaceLastText(const char* text)
{
    RefString*& slot = Error_LastTextSlot();
    RefString* previous = slot;
    // The slot takes the new string before the old one is released, so it does not point at a
    // released string in between.
    slot = RefString_Create(text);
    if (previous != nullptr)
        RefString_Release(previous);
}

} // namespace

void Error_Handle(const char* text, bool /*fatal*/, bool noThrow)
{
    if (text == nullptr)
        text = "";
    if (!IsMainThread()) {
        g_pSecondMainConsole->Output("ERROR!!! :: %s\n", text);
        return;
    }
    const ErrorContext context = Error_CurrentContext();
    const std::string longText = Error_ComposeReport(text, context);
    if (!noThrow && Code_Variable_MapExists()) {
        const int32_t line = context.codeName != nullptr ? context.codeLine : 0;
        throw ZqTSLException(text, longText.c_str(), context.scriptName, line, Error_StackTraceLines());
    }
    Error_Show(longText.c_str(), true);
}

void Error_Show(const char* text, bool /*abort*/)
{
    if (g_ErrorQuitting)
        return;
    if (text == nullptr)
        text = "";
    // "-noerrors" and "-headless" only keep the dialog away: the game still ends.
    if (!g_RunnerSettings.headless && g_fShowErrors)
        Error_ShowDialog(text);
    IO_Clear();
    ReplaceLastText(text);
    if (!g_ErrorsSilenced)
        g_pSecondMainConsole->Output("ERROR!!! :: %s\n", text);
    g_ErrorShown = 1;
    g_ErrorQuitting = 1;
    g_NewRoom = ROOM_CHANGE_ABORT;
    Window_PostQuit();
    // A game ended by an error must not look like a clean exit.
    if (g_RunnerProcess.exitCode == 0)
        g_RunnerProcess.exitCode = 1;
}

void Error_EndProcess(int32_t exitCode)
{
    g_RunnerProcess.exitCode = exitCode;
    // std::_Exit need not write out buffered streams, so the last messages are flushed by hand
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    // No static destructors: other threads may still be running.
    std::_Exit(exitCode);
}
