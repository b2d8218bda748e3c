// The command-line tools' common answer to their arguments: "-h" or
// "--help" anywhere prints the usage on standard output and ends the tool
// with 0 before it writes anything; arguments of the wrong count print it
// on standard error and end it with 2.
#pragma once

// True when the tool must end now, with exitCode.
bool Tool_EndsAtUsage(int argc, char** argv, bool argumentsFit, const char* usage, int& exitCode);
