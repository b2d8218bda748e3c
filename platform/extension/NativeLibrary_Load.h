// Finding, loading and searching native libraries. Libraries load only from
// the program folder or by a path outside the save area (system libraries
// among them): files in the save area can come from scripts, downloads or
// archives and are never run. Loading never changes the current directory.
#pragma once

#include <cstdint>
#include <string>

// Resolves the file and loads it (reusing a library already loaded from that
// path when reuse is set). path receives the resolved path. Null on failure,
// after the output console has been told why (name is the function the load
// was for).
void* DLL_Load(const char* file, const char* name, bool reuse, std::string& path);
// The entry point name in module: the plain (extern "C") name, else the
// compiler's name of a builtin-signature function (binding set accordingly).
// Not found: null, and with text flags given a console line listing them.
void* DLL_FindProc(void* module, const std::string& path, const char* name, int32_t& binding, int32_t argc,
                   const bool* textArguments);
