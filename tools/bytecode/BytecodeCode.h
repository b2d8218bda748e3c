// Code objects over assembled bytecode, outside any game data file (tests,
// benchmarks and the fuzz target run them directly).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CCode;

// A code object owning a copy of the bytes; it is linked into the global
// code list until deleted.
std::unique_ptr<CCode> Bytecode_NewCode(const std::vector<uint8_t>& bytes, const char* name, int32_t argumentCount);
