// The runner's builtins by name, for checking the calls of assembled code:
// the runner's own registration is the list, run once and read into a
// hashed table.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Name to argument count (-1: any number) of every builtin that a game data
// file as the assembler writes it (the second format) can call.
const std::unordered_map<std::string, int32_t>& Bytecode_Builtins();
