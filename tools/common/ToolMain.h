// The command line of a tool that writes one file: "NAME OUTPUT", or -h /
// --help for its usage on standard output (writing nothing).
#pragma once

// Runs write(OUTPUT); gives the tool's exit code: 0 done or usage asked
// for, 1 the file could not be written, 2 a wrong command line.
int ToolMain_WriteOne(int argc, char** argv, const char* name, const char* usage, bool (*write)(const char* path));
