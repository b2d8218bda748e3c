// The dialog tool's argument lists, one per kind of dialog. Texts travel as
// single arguments of the form "--option=text", so nothing in them can turn
// into another option; a password never travels on the command line.
#pragma once

#include <string>
#include <vector>

using DialogArguments = std::vector<std::string>;

// A text entry starting with the default text; prints the text.
DialogArguments DialogArguments_Input(const char* caption, const char* prompt, const char* defaultText);
// Yes and No; the exit code tells which.
DialogArguments DialogArguments_Question(const char* caption, const char* prompt);
// A message with OK.
DialogArguments DialogArguments_Message(const char* caption, const char* text);
// User name and password; prints them on two lines.
DialogArguments DialogArguments_Login();
// Choosing a file to open or a name to save under. The filter is a list of
// description|pattern pairs separated by "|", patterns separated by ";";
// the start is the folder and the default name joined.
DialogArguments DialogArguments_File(bool save, const char* filter, const std::string& start, const char* title);
