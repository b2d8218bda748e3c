// The text listing of a bytecode buffer: one line per instruction with its
// address, offset, bytes, mnemonic, type suffixes and operand.
#pragma once

#include <cstdint>
#include <string>

class VMBuffer;
struct tagIConsole;

// Process-wide switch: VMExec lists each block it enters. Starts off.
extern bool g_VMListingEnabled;

void VMBuffer_WriteListing(const char* name, VMBuffer* buffer, tagIConsole* console);

struct VMMnemonic
{
    uint8_t opcode;
    const char* name;
};
// Every named opcode byte ("call" twice: without and with an operand).
extern const VMMnemonic VMMnemonics[34];
// Names of the break opcode's special operations by -code, 0 to 9.
extern const char* const VMBreakNames[10];

// The mnemonic of an opcode byte, with the special names of the break
// opcode by its 16-bit field; "unknown" for other bytes.
const char* VM_Mnemonic(uint32_t word);
// Suffixes of the type codes (".d", ".i", ...); null for unnamed codes.
const char* VM_TypeSuffix(int32_t type);
