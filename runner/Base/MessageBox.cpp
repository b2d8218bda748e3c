/*
 * Shows a text with an Ok button under the main window's current title and returns the dialog's
 * answer as a number.
 */
#include "runner/Base/MessageBox.h"

#include "host/dialog/HostDialog.h"
#include "host/window/HostWindow.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runner/Win32/ForgeloomM/MainWindow.h"

int ShowMessageBox(const char* text)
{
    const char* title = HostWindow_GetTitle(g_MainWindow.handle);
    // The last argument is false in headless mode.
    const HostDialogResult answer =
        HostDialog_MessageBox(title, text, HostDialogButtons::Ok, g_RunnerSettings.headless == 0);
    return static_cast<int>(answer);
}
