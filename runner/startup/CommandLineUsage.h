// The texts of "--help" and "--version", and the usage printed when the
// runner has no game to start.
#pragma once

#include <cstdio>

// Writes how to start a game and the runner's options.
void CommandLine_PrintUsage(std::FILE* out);
// Writes the runner's name and version.
void CommandLine_PrintVersion(std::FILE* out);
// For "-h", "--help" and "--version" among the arguments (after the
// program's name): prints the text asked for and answers true (the process
// then ends with code 0).
bool CommandLine_AnswerTextRequest(int argc, const char* const* argv);
