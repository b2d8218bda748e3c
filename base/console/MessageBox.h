// The runner's modal message box, titled with the window caption (the
// game's name, or the runner's before a game is known). Headless runs and
// runs without a display print the text to standard error instead, and so
// do runs that are ending on a quit.
#pragma once

// The title of the runner's boxes.
const char* MessageBox_Title();

// Returns the answer (1: OK).
int ShowMessageBox(const char* text);

// Why the runner cannot go on: always on standard error, where a terminal or
// a log keeps it, and also in the box when someone can see one.
void ShowFailure(const char* text);
