#include "base/console/MessageBox.h"

#include "base/console/RemoteDebugger.h"
#include "host/dialog/HostDialog.h"
#include "host/window/HostWindow.h"
#include "base/options/RunnerSettings.h"
#include "base/window/MainWindowState.h"

#include <cstdio>

int ShowMessageBox(const char* text)
{
    const char* title = HostWindow_GetTitle(g_MainWindow.handle);
    const DebugThreadScope debugger;
    const HostDialogResult answer =
        HostDialog_MessageBox(title, text, HostDialogButtons::Ok, g_RunnerSettings.headless == 0);
    return static_cast<int>(answer);
}

void ShowFailure(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (g_RunnerSettings.headless != 0)
        return;
    HostDialogResult answer;
    const DebugThreadScope debugger;
    HostDialog_TryMessageBox(HostWindow_GetTitle(g_MainWindow.handle), text, HostDialogButtons::Ok, answer);
}
