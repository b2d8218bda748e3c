// The short usage text printed when the runner has no game to start.
#pragma once

#include <cstdio>

// Writes how to start a game and the runner's main options.
void CommandLine_PrintUsage(std::FILE* out);
