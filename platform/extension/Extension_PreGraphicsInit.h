// The options file's native library hook, run before graphics start.
#pragma once

// Of the "|"-separated library files, loads the first that the program
// folder has and calls its entry point with the argument text; true when
// the entry was called. Libraries in the save area are never looked at.
bool Extension_PreGraphicsInit(const char* files, const char* argument, const char* entryName);
