// The options file's native library hook, run before graphics start.
#pragma once

// Loads the named native library (or libraries) and calls its entry point
// with the argument text. Native libraries are not loaded yet: it does
// nothing and gives false.
bool Extension_PreGraphicsInit(const char* files, const char* argument, const char* entryName);
