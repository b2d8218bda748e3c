// Argument decoders shared by the resource builtins: a list of texts given as
// one string or an array of strings.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// args[index] as texts: a string gives one, an array the texts of its string
// elements. A new block the caller frees with MemoryManager::Free; its texts
// belong to the argument. Anything else prints why on the debug console and
// gives null; *count is 0 unless texts are returned.
const char** Resource_StringListFromArg(const RValue* args, int32_t index, const char* builtinName, int32_t* count);
