// Assembles bytecode from the text of a listing: one instruction per line,
// written "mnemonic.types operand". Lines may keep the address, offset and
// bytes columns of a listing (they are skipped), "name:" defines a label,
// and ";" starts a comment. Branch operands are labels or 0x offsets.
// Beyond the listing's columns a line may give "#N" (the 16-bit field, for
// argument counts, instance numbers and modes) and, for "set", the
// comparison as lt, le, eq, ne, ge or gt. A push or pop of a variable
// ("$name$") names its instance with "#N": an object index, an instance id
// or one of the instance numbers below zero (InstanceIds.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct BytecodeNames
{
    // The string-table index of a string operand.
    std::function<uint32_t(std::string_view)> stringIndex;
    // The function index of a call operand given by name; -1 when unknown.
    std::function<int32_t(std::string_view)> functionIndex;
    // The argument count a call of a known function must give ("#N"); -1
    // for any number. Unset: counts are not checked.
    std::function<int32_t(std::string_view)> functionArguments;
    // The id of a variable operand "$name$" (instance in the word, no index)
    // or "$name$[]" (an index popped from the stack).
    std::function<int32_t(std::string_view)> variableId;
};

// A named variable or function operand, by the offset of its instruction.
struct BytecodeReference
{
    bool function = false;
    std::string name;
    int32_t offset = 0;
};

// Where an instruction came from: its bytecode offset and the character
// position in the listing text where its line starts.
struct BytecodeSourcePosition
{
    int32_t offset = 0;
    int32_t position = 0;
};

struct AssembledCode
{
    std::vector<uint8_t> bytes;
    std::vector<BytecodeReference> references;
    std::vector<BytecodeSourcePosition> positions; // one per instruction, in offset order
    std::string error; // empty on success: "line N: what"
};

// Faults count lines from firstLine + 1 (the listing's place in a longer text).
AssembledCode Bytecode_Assemble(std::string_view text, const BytecodeNames& names, int32_t firstLine = 0);
