/*
 * Puts up two modal dialogs and turns each into a plain bool. The text prompt runs the dialog
 * program and reads the entered line from its output, while the yes/no question goes through the
 * host's message box. Either one reports on the console and returns false when nothing can be
 * shown.
 */
#include "platform/dialog/InputQuery.h"

#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "host/dialog/HostDialog.h"
#include "platform/dialog/DialogArguments.h"
#include "platform/dialog/DialogProgram.h"

bool InputQuery_Show(const char* caption, const char* prompt, const char* defaultText, char** answer)
{
    int exitCode = -1;
    std::string output;
    const std::string start = DialogProgram_Cut(defaultText, kDialogTextLimit);
    if (!DialogProgram_CanShow() ||
        !DialogProgram_Run(DialogArguments_Input(caption, prompt, start.c_str()), exitCode, output)) {
        DialogProgram_ReportNotShown("InputQuery_Show");
        return false;
    }
    if (exitCode != 0)
        return false;
    // The old text is freed only after both failure returns have been passed, so *answer must
    // already hold a runner allocation when the dialog is accepted.
    MemoryManager::Free(*answer);
    *answer = MemoryManager_StrDup(DialogProgram_Line(output).c_str());
    return true;
}

bool Question_Show(const char* caption, const char* prompt)
{
    HostDialogResult answer = HostDialogResult::No;
    const DebugThreadScope debugger;
    // The headless test comes first, so a headless run never reaches the host.
    if (g_RunnerSettings.headless || !HostDialog_TryMessageBox(caption, prompt, HostDialogButtons::YesNo, answer)) {
        g_pDebugConsole->Output("Question_Show: the dialog cannot be shown (%s), answering No\n",
                                g_RunnerSettings.headless ? "headless run" : "no display");
        return false;
    }
    const bool yes = answer == HostDialogResult::Yes;
    DialogProgram_ReportQuestionFinished(yes);
    return yes;
}
