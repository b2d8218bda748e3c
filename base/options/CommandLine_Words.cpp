/*
 * Gives indexed access to a global word list, answering null for an index out of range.
 */
#include "base/options/CommandLine_Words.h"

#include <cstddef>

CommandLineWords g_CommandLineWords;

int CommandLine_WordCount()
{
    return static_cast<int>(g_CommandLineWords.words.size());
}

const char* CommandLine_Word(int index)
{
    if (index < 0 || index >= CommandLine_WordCount())
        return nullptr;
    // The pointer belongs to the stored word and is valid only while that word stays unchanged.
    return g_CommandLineWords.words[static_cast<size_t>(index)].c_str();
}
