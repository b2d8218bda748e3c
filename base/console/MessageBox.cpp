/*
 * Shows modal boxes and failure texts, keeping the debugger link served while a box is open. Both
 * entry points take their title from MessageBox_Title and hold back the dialog when the runner is
 * headless or quitting.
 */
#include "base/console/MessageBox.h"

#include "base/console/RemoteDebugger.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "base/options/RunnerVersion.h"
#include "base/support/ProcessState.h"
#include "base/window/MainWindowState.h"
#include "host/dialog/HostDialog.h"
#include "host/window/HostWindow.h"

#include <cstdio>

namespace {

bool Named(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

// Once a quit was taken nobody waits for an answer: a box would only keep
// the runner from ending.
bool QuitTaken()
{
    return g_RunnerProcess.quitReceived != 0;
}

} // namespace

const char* MessageBox_Title()
{
    // The first name that is neither null nor empty wins, with kRunnerName as the last resort.
    const char* caption = HostWindow_GetTitle(g_MainWindow.handle);
    if (Named(caption))
        return caption;
    if (Named(g_GameHeader.displayName))
        return g_GameHeader.displayName;
    if (Named(g_GameHeader.projectName))
        return g_GameHeader.projectName;
    return kRunnerName;
}

int ShowMessageBox(const char* text)
{
    // Lives until the function returns, so the debugger thread is stopped only after the box has
    // been answered.
    const DebugThreadScope debugger;
    const bool interactive = g_RunnerSettings.headless == 0 && !QuitTaken();
    const HostDialogResult answer = HostDialog_MessageBox(MessageBox_Title(), text, HostDialogButtons::Ok, interactive);
    return static_cast<int>(answer);
}

void ShowFailure(const char* text)
{
    // Printed and flushed before the early return, so the text comes out even when no box follows.
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (g_RunnerSettings.headless != 0 || QuitTaken())
        return;
    HostDialogResult answer;
    const DebugThreadScope debugger;
    HostDialog_TryMessageBox(MessageBox_Title(), text, HostDialogButtons::Ok, answer);
}
