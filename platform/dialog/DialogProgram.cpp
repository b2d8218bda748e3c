/*
 * Decides whether the dialog tool can be shown, runs it, and trims the text that goes in and comes
 * out. Obstacle is the one test behind both the yes-or-no answer and the reason printed on the
 * console. DialogProgram_Run starts the process and then waits with PumpUntilQuit as its callback,
 * which compares the quit count with the one noted just before the wait.
 */
#include "platform/dialog/DialogProgram.h"

#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/test/TestHooks.h"
#include "base/window/ProcessMessages.h"
#include "host/dialog/HostDialog.h"
#include "host/window/HostMessages.h"

namespace {

constexpr const char* kTool = "zenity";

// A test's stand-in for the tool, shown as if a display existed.
std::string s_standIn;

uint32_t s_quitsBefore = 0;

// Keeps the window's messages flowing; a quit taken meanwhile closes the
// dialog (answered as cancelled) so that the runner can end.
bool PumpUntilQuit()
{
    ProcessMessages();
    return g_RunnerProcess.quitMessages == s_quitsBefore && !HostMessage_QuitSignalPending();
}

const char* Obstacle()
{
    if (g_RunnerSettings.headless)
        return "headless run";
    if (!s_standIn.empty())
        return nullptr;
    if (!HostDialog_HasDisplay())
        return "no display";
    if (!HostDialogProgram_IsInstalled(kTool))
        return "zenity is not installed";
    return nullptr;
}

} // namespace

void TestHooks_SetDialogProgram(const char* program)
{
    s_standIn = program != nullptr ? program : "";
}

bool DialogProgram_CanShow()
{
    return Obstacle() == nullptr;
}

const char* DialogProgram_Name()
{
    return s_standIn.empty() ? kTool : s_standIn.c_str();
}

void DialogProgram_ReportNotShown(const char* dialog)
{
    // Asked again here, so a null reason means that showing was possible but the start failed.
    const char* why = Obstacle();
    g_pDebugConsole->Output("%s: the dialog cannot be shown (%s), answering Cancel\n", dialog,
                            why != nullptr ? why : "the dialog tool did not start");
}

void DialogProgram_ReportQuestionFinished(bool yes)
{
    g_pDebugConsole->Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
}

bool DialogProgram_Run(const std::vector<std::string>& arguments, int& exitCode, std::string& output)
{
    HostDialogProgram dialog;
    if (!HostDialogProgram_Start(dialog, arguments, kDialogTextLimit))
        return false;
    const DebugThreadScope debugger;
    s_quitsBefore = g_RunnerProcess.quitMessages;
    HostDialogProgram_Wait(dialog, PumpUntilQuit);
    exitCode = dialog.exitCode;
    output = dialog.text;
    return true;
}

std::string DialogProgram_Cut(const char* text, size_t limit)
{
    std::string cut = text != nullptr ? text : "";
    if (cut.size() <= limit)
        return cut;
    size_t end = limit;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so the cut moves back to the
    // sequence's first byte. With limit 2, the bytes 61 C3 A9 are cut to 61.
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
        --end;
    cut.resize(end);
    return cut;
}

std::string DialogProgram_Line(const std::string& output)
{
    // Removes one line break only; others belong to the answer.
    if (!output.empty() && output.back() == '\n')
        return output.substr(0, output.size() - 1);
    return output;
}
