// The error dialog: the report text in a box with Abort, Copy and Clear.
// Copy puts the text on the clipboard, Clear empties the box (Copy then
// copies nothing), Abort ends the dialog. A connected remote debugger takes
// the dialog's place.
#pragma once

#include <string>

struct ErrorForm;

// The buttons, numbered as the dialog's controls.
enum class ErrorDialogButton : int
{
    Abort = 3,
    Ignore = 4, // never offered
    Copy = 1063,
    Clear = 1064,
};

// What the dialog runs on; the host's message box and clipboard by default.
struct ErrorDialogHooks
{
    void (*prepare)();                                  // before the box is shown
    ErrorDialogButton (*choose)(const char* shownText); // shows the box, returns the button
    bool (*setClipboard)(const char* text);
};

// Replaces the hooks; null puts the host's back.
void Error_SetDialogHooks(const ErrorDialogHooks* hooks);

// The text as the box shows it: a line of underscores first, each line
// ended by "\r\n" ("\r\n" and "\n\r" count as one end), tabs as 7 spaces.
std::string Error_FormatDialogText(const char* text);

// Shows the text and returns when the user chose Abort or the remote
// debugger resumed the game.
void Error_ShowDialog(const char* text);

// The box over the form's text until Abort.
void Error_RunDialog(ErrorForm& form);

// The dialog's answer to a button: true when the dialog ends.
bool ErrorDialogProc(ErrorForm& form, ErrorDialogButton button);

// What the box shows for the form: its text, or " " once cleared.
const char* ErrorDialog_ShownText(const ErrorForm& form);
