// The words of the runner's command line, kept for the parameter builtins.
#pragma once

#include <string>
#include <vector>

// Every word of the command line in order, the program path first.
struct CommandLineWords
{
    std::vector<std::string> words;
};
extern CommandLineWords g_CommandLineWords;

int CommandLine_WordCount();
// The word at index, or null outside the list.
const char* CommandLine_Word(int index);
