// The desktop's dialog tool, which shows the input, question, message, login
// and file dialogs in a process of its own. Dialogs show only when the run is
// not headless, a display exists and the tool is installed; otherwise the
// caller says so and answers as if the player had cancelled.
#pragma once

#include "host/dialog/HostDialogProgram.h"

#include <string>
#include <vector>

// Answers and texts longer than this many bytes are cut.
constexpr size_t kDialogTextLimit = 8193;

// True when a dialog can be shown now.
bool DialogProgram_CanShow();
// The tool's name: the first argument of every dialog's argument list.
const char* DialogProgram_Name();
// Prints on the debug console that the named dialog was not shown and why.
void DialogProgram_ReportNotShown(const char* dialog);
// Prints on the debug console which button the player ended a question with.
void DialogProgram_ReportQuestionFinished(bool yes);
// Shows a dialog and waits for it, keeping the window's messages flowing.
// False when the tool could not be started; else its exit code and output.
bool DialogProgram_Run(const std::vector<std::string>& arguments, int& exitCode, std::string& output);
// The text cut to at most limit bytes, never inside a UTF-8 sequence.
std::string DialogProgram_Cut(const char* text, size_t limit);
// The output without the line break the tool ends it with.
std::string DialogProgram_Line(const std::string& output);
