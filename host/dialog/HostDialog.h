// Modal message boxes. Without a display, or when the caller forbids
// interaction (headless runs), the text goes to standard error and the
// default answer is taken, so nothing ever waits for a user who is not there.
#pragma once

enum class HostDialogButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
};

// Answers, numbered as the runner's callers expect them.
enum class HostDialogResult : int
{
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

// The default answer is the first button (Ok or Yes).
HostDialogResult HostDialog_MessageBox(const char* title, const char* text, HostDialogButtons buttons,
                                       bool interactive);

// Shows the box when a display is reachable: true with the chosen answer, or
// false (printing nothing) when no box could be shown.
bool HostDialog_TryMessageBox(const char* title, const char* text, HostDialogButtons buttons,
                              HostDialogResult& answer);

// True when a window system is reachable for dialogs.
bool HostDialog_HasDisplay();
