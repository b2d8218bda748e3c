// The runner's command line: split into words (kept for the parameter
// builtins in base/options/CommandLine_Words.h) and read for the runner's
// options.
#pragma once

#include <cstddef>
#include <string>

// Reads the word that starts at or after pos into token and appends it to
// g_CommandLineWords; returns the position after the last byte read. Bytes
// 1 to 32 separate words outside double quotes; a double quote toggles
// quoting and is dropped. When only separators remain, nothing is appended
// and token is empty.
size_t CommandLine_NextToken(const char* text, size_t pos, std::string& token);

// Sets the runner settings from the command line. Flags that every restart
// turn starts without are reset first; a null or empty text changes nothing
// else.
void ParseCommandLine(const char* text);

// Joins program arguments into command-line text, quoting the arguments that
// hold separators or are empty. A double quote inside an argument cannot be
// expressed in this syntax and is left out.
std::string CommandLine_FromArguments(int argc, const char* const* argv);
