/*
 * Turns a block of bytecode into readable text on a console, one line per instruction.
 * VMBuffer_WriteListing walks the buffer from its start: it reads a word, asks VM_InstructionSize
 * how far the instruction reaches, builds the line from left to right and steps on by that size.
 * The mnemonic and type suffixes come from fixed tables, and the operand text from AppendOperand,
 * which looks up the names of variables, functions and strings. Nothing here changes the buffer.
 */
#include "runtime/code/VM_Listing.h"

#include "base/console/Console.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Bytecode.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameData_Strings.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

} // namespace

// The operand forms of popv, pushv and call are the same byte with 0x40 added: 0x05 and 0x45, 0x80
// and 0xC0, 0x99 and 0xD9. The break opcode 0xFF has no row, since VM_Mnemonic handles it first.
const VMMnemonic VMMnemonics[34] = {
    {0x05, "popv"}, {0x45, "pop"},     {0x07, "conv"},    {0x08, "mul"},    {0x09, "div"},    {0x0A, "rem"},
    {0x0B, "mod"},  {0x0C, "add"},     {0x0D, "sub"},     {0x0E, "and"},    {0x0F, "or"},     {0x10, "xor"},
    {0x11, "neg"},  {0x12, "not"},     {0x13, "shl"},     {0x14, "shr"},    {0x15, "set"},    {0x80, "pushv"},
    {0xC0, "push"}, {0xC1, "push.l"},  {0xC2, "push.g"},  {0xC3, "push.b"}, {0x84, "push.i"}, {0x86, "dup"},
    {0x99, "call"}, {0xD9, "call"},    {0x9C, "ret"},     {0x9D, "exit"},   {0x9E, "popz"},   {0xB6, "b"},
    {0xB7, "bt"},   {0xB8, "bf"},      {0xBA, "pushenv"}, {0xBB, "popenv"},
};

const char* const VMBreakNames[10] = {"break",  "chkindex",   "pushaf",    "popaf",   "pushac",
                                       "setowner", "isstaticok", "setstatic", "savearef", "restorearef"};

namespace {

// Indexed by the four-bit type code, so the order is fixed; codes 10 to 14 have no suffix, and
// callers must expect null.
constexpr const char* kSuffixes[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                       ".~", ".u", nullptr, nullptr, nullptr, nullptr, nullptr, ".e"};

// Pads to the column; a column already passed (the bytes of a long
// instruction) still gets one space so that the fields stay apart.
void PadTo(std::string& line, size_t column)
{
    line.append(line.size() < column ? column - line.size() : 1, ' ');
}

void AppendF(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string& line, const char* format, ...)
{
    // Text past 511 characters is cut, so a long string operand may lose its end and closing
    // quote.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    line += text;
}

void AppendVariable(std::string& line, uint32_t reference)
{
    // Only a reference with this bit set is looked up by name; the low 27 bits are then the
    // variable's number.
    if ((reference & 0x20000000u) == 0)
    {
        line += "$unknown$";
        return;
    }
    const char* name = Code_Variable_GetName(0, static_cast<int32_t>(reference & 0x7ffffff));
    AppendF(line, "$%s$", name != nullptr ? name : "unknown");
}

void AppendOperand(std::string& line, uint32_t word, const uint8_t* operand)
{
    // push.i has its value in the word's own 16-bit field and no operand after it, so it must be
    // handled before the operand bit is tested.
    if ((word >> 24) == 0x84)
    {
        AppendF(line, "%d", VM_Field(word));
        return;
    }
    if ((word & VM_OPERAND_BIT) == 0)
        return;
    switch (VM_FirstType(word))
    {
    case VM_DOUBLE: AppendF(line, "%f", VM_Load<double>(operand)); break;
    case VM_FLOAT: AppendF(line, "%f", static_cast<double>(VM_Load<float>(operand))); break;
    case VM_INT:
    {
        const int32_t value = VM_Load<int32_t>(operand);
        // Slot 25 is call (0x99 and 0xD9 both end in the five bits 0x19), whose int operand is a
        // function index. The name is used only for an index inside the builtin table; others
        // print as numbers.
        if (VM_Slot(word) == 25 && value >= 0 && value < 100000 && value < g_BuiltinFunctionCount)
            AppendF(line, "%s", g_pBuiltinFunctions[value].name);
        else
            AppendF(line, "%d", value);
        break;
    }
    case VM_LONG: AppendF(line, "%" PRId64, VM_Load<int64_t>(operand)); break;
    case VM_BOOL: line += VM_Load<int32_t>(operand) != 0 ? "true" : "false"; break;
    case VM_VAR: AppendVariable(line, VM_Load<uint32_t>(operand)); break;
    case VM_STRING:
    case VM_DEBUG_STRING:
    {
        // Only the plain string type holds a number for String_Get; a debug string prints as empty
        // quotes.
        const char* text = VM_FirstType(word) == VM_STRING ? String_Get(VM_Load<uint32_t>(operand)) : nullptr;
        AppendF(line, "\"%s\"", text != nullptr ? text : "");
        break;
    }
    case VM_IMMEDIATE: AppendF(line, "%d", VM_Field(word)); break;
    default: break;
    }
}

} // namespace

const char* VM_TypeSuffix(int32_t type) { return kSuffixes[type & 15]; }

const char* VM_Mnemonic(uint32_t word)
{
    const auto opcode = static_cast<uint8_t>(word >> 24);
    if (opcode == 0xFF)
    {
        // The field holds the negated operation number: -5 gives 5, "setowner".
        const int32_t code = -VM_Field(word);
        return code >= 0 && code < 10 ? VMBreakNames[code] : "break";
    }
    for (const VMMnemonic& row : VMMnemonics)
        if (row.opcode == opcode)
            return row.name;
    return "unknown";
}

// Branch words carry no types; the branch target replaces the operand.
void VMBuffer_WriteListing(const char* name, VMBuffer* buffer, tagIConsole* console)
{
    static_cast<void>(name);
    // Only whole words are decoded: a length of 10 lists 8 bytes.
    const int32_t length = buffer->m_length & ~3;
    for (int32_t offset = 0; offset < length;)
    {
        const uint8_t* at = buffer->m_pCode + offset;
        const uint32_t word = VM_Load<uint32_t>(at);
        // An instruction that runs past the end shows just the bytes that are there.
        const int32_t size = std::min(VM_InstructionSize(word), length - offset);
        std::string line;
        AppendF(line, "[%08x] %08x : ", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at)),
                static_cast<uint32_t>(offset));
        for (int32_t i = 0; i < size; ++i)
            AppendF(line, "%02x", at[i]);
        PadTo(line, 36);
        line += VM_Mnemonic(word);
        // 0xFF has all opcode bits set, the branch bit included, yet it is no branch and keeps its
        // suffixes.
        const bool branch = (word & VM_BRANCH_BIT) != 0 && (word >> 24) != 0xFF;
        if (!branch)
        {
            const char* first = VM_TypeSuffix(VM_FirstType(word));
            line += first != nullptr ? first : "";
            if ((word & VM_ONE_TYPE_BIT) == 0)
            {
                const char* second = VM_TypeSuffix(VM_SecondType(word));
                line += second != nullptr ? second : "";
            }
        }
        PadTo(line, 46);
        if (branch)
            AppendF(line, "0x%08x", static_cast<uint32_t>(offset + VM_BranchDistance(word)));
        else if (size == VM_InstructionSize(word))
            AppendOperand(line, word, at + 4);
        line += "\n";
        // The line goes through "%s" because string operands may contain percent signs.
        console->Output("%s", line.c_str());
        offset += VM_InstructionSize(word);
    }
}
