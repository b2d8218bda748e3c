/*
 * Formats an error text for display and keeps asking for a button until Abort. Error_ShowDialog
 * hands the formatted text to a connected debugger, or else lends it to an ErrorForm for
 * Error_RunDialog, which passes each chosen button to ErrorDialogProc. The box, its preparation
 * and the clipboard are reached through s_pHooks, so replaced hooks change those three but not the
 * debugger path.
 */
#include "runner/errors/Error_Dialog.h"

#include "base/options/RunnerSettings.h"
#include "base/window/ProcessMessages.h"
#include "host/clipboard/HostClipboard.h"
#include "host/dialog/HostChoiceDialog.h"
#include "host/time/HostTime.h"
#include "net/debugger/DebugLink.h"
#include "net/debugger/Debug_ErrorPause.h"
#include "runner/errors/Error_Form.h"


namespace {

constexpr const char* kTitle = "Code Error";
constexpr int64_t kSettleMicroseconds = 100000;
constexpr size_t kUnderlineLength = 43;
constexpr int kTabWidth = 7;

// Lets the window settle before the modal box takes over the main thread.
void SettleWindow()
{
    HostTime_SleepMicroseconds(kSettleMicroseconds);
    ProcessMessages();
    HostTime_SleepMicroseconds(kSettleMicroseconds);
    ProcessMessages();
}

ErrorDialogButton ChooseOnHost(const char* shownText)
{
    // The labels and kButtons run in parallel: choice 1 is both the text "Copy" and
    // ErrorDialogButton::Copy. A new button needs an entry in both, at the same place, and a
    // higher count in the call below.
    static const char* const kLabels[] = {"Abort", "Copy", "Clear"};
    static const ErrorDialogButton kButtons[] = {ErrorDialogButton::Abort, ErrorDialogButton::Copy,
                                                 ErrorDialogButton::Clear};
    const int chosen = HostDialog_Choose(kTitle, shownText, kLabels, 3, 0, g_RunnerSettings.headless == 0);
    return kButtons[chosen];
}

constexpr ErrorDialogHooks kHostHooks = {SettleWindow, ChooseOnHost, HostClipboard_SetText};
const ErrorDialogHooks* s_pHooks = &kHostHooks;

} // namespace

void Error_SetDialogHooks(const ErrorDialogHooks* hooks)
{
    // Only the pointer is kept, so the caller's hooks must outlive their use here.
    s_pHooks = hooks != nullptr ? hooks : &kHostHooks;
}

std::string Error_FormatDialogText(const char* text)
{
    std::string out = "\r\n" + std::string(kUnderlineLength, '_') + "\r\n";
    if (text == nullptr)
        return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\t') {
            out.append(kTabWidth, ' ');
        } else if (*p == '\n' || *p == '\r') {
            out += "\r\n";
            const char pair = *p == '\n' ? '\r' : '\n';
            // Only two different characters join into one end: "\r\n" is skipped over as a pair,
            // while "\n\n" stays two line ends and keeps its blank line. At the last character
            // p[1] is the terminator, so looking ahead stays inside the text.
            if (p[1] == pair)
                ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

const char* ErrorDialog_ShownText(const ErrorForm& form)
{
    return form.text != nullptr ? form.text : " ";
}

bool ErrorDialogProc(ErrorForm& form, ErrorDialogButton button)
{
    switch (button) {
    case ErrorDialogButton::Abort:
        return true;
    case ErrorDialogButton::Copy:
        if (form.text != nullptr)
            s_pHooks->setClipboard(form.text);
        return false;
    case ErrorDialogButton::Clear:
        // Drops the pointer without freeing, since the characters belong to whoever filled the
        // form.
        form.text = nullptr;
        return false;
    case ErrorDialogButton::Ignore:
        break;
    }
    // Ignore is hidden: nothing else ends the dialog.
    return false;
}

void Error_RunDialog(ErrorForm& form)
{
    s_pHooks->prepare();
    form.ignoreOffered = 0;
    // The shown text is fetched anew each round, which is how a Clear reaches the next box.
    while (!ErrorDialogProc(form, s_pHooks->choose(ErrorDialog_ShownText(form)))) {
    }
}

void Error_ShowDialog(const char* text)
{
    std::string formatted = Error_FormatDialogText(text);
    if (Debug_IsConnected()) {
        Debug_SetErrorMessage(formatted.c_str());
        Debug_WaitWhilePaused();
        return;
    }
    ErrorForm local;
    ErrorForm& form = g_pErrorForm != nullptr ? *g_pErrorForm : local;
    form.text = formatted.data();
    Error_RunDialog(form);
    // The text dies with this call: the form must not keep pointing at it.
    form.text = nullptr;
}
