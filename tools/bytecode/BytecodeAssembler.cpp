/*
 * Turns a bytecode listing into instruction bytes in two passes. The first cleans each line, notes
 * labels and parses instructions into Line records, giving each its byte offset from
 * InstructionSize. The second hands the records to an Encoder, which by then knows every label, so
 * a branch may name one that comes later. Both passes must agree on instruction sizes, or labels
 * and branches point to the wrong place. The first fault stops the work and comes back as text
 * with its line number.
 */
#include "tools/bytecode/BytecodeAssembler.h"

#include "runtime/code/VM_Bytecode.h"
#include "runtime/code/VM_Listing.h"
#include "runtime/objects/InstanceIds.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace {

// The order is part of the encoding: the place in this list plus one goes into bits 8 and up of a
// compare's word, so lt gives 0x100 and gt 0x600.
constexpr const char* kComparisons[] = {"lt", "le", "eq", "ne", "ge", "gt"};

// One parsed instruction, filled by the first pass and only read by the second. The number is for
// error messages, the position for the table from code to text.
struct Line
{
    int number = 0;
    int32_t position = 0; // where the line starts in the listing text
    uint8_t opcode = 0;
    // A break name stores its index negated, so real codes run from 0 down to -9 and 1 cannot be
    // one of them.
    int32_t breakCode = 1; // 1: not a break name
    int32_t types[2] = {0, 0};
    int32_t typeCount = 0;
    std::vector<std::string> operands;
    // Byte offset of the instruction word in the assembled code, from which branch distances are
    // counted.
    int32_t offset = 0;
};

// The \r is among the blanks because getline cuts only at \n, which leaves it on lines that end in
// \r\n.
std::string Trim(std::string_view s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Drops a listing's address, offset and bytes columns.
std::string_view SkipListingColumns(std::string_view line)
{
    if (line.empty() || line[0] != '[')
        return line;
    const size_t colon = line.find(" : ");
    if (colon == std::string_view::npos)
        return line;
    // Hex digits right after the colon count as the bytes column, up to the first other character.
    // A blank must part them from the mnemonic, since the letters of one such as "add" are hex
    // digits too.
    size_t i = colon + 3;
    while (i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])) != 0)
        ++i;
    return line.substr(i);
}

// A semicolon inside quotes is text, so "a;b" stays whole. There are no escapes: every quote
// character opens or closes a string.
std::string StripComment(std::string_view line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ';' && !quoted)
            return std::string(line.substr(0, i));
    }
    return std::string(line);
}

// Splits operands on blanks, keeping a quoted string whole.
std::vector<std::string> SplitOperands(std::string_view rest)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < rest.size())
    {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
            ++i;
        if (i >= rest.size())
            break;
        size_t j = i;
        if (rest[i] == '"')
        {
            // The quotes stay on the operand, for EncodeOperand checks them. Without a closing
            // quote the operand runs to the end of the line.
            j = rest.find('"', i + 1);
            j = j == std::string_view::npos ? rest.size() : j + 1;
        }
        else
            while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t')
                ++j;
        out.emplace_back(rest.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<int32_t> TypeCode(std::string_view name)
{
    // The + 1 passes over the first character of the suffix, since the token was already split at
    // its dots. Codes without a suffix are skipped.
    for (int32_t t = 0; t < 16; ++t)
        if (VM_TypeSuffix(t) != nullptr && name == VM_TypeSuffix(t) + 1)
            return t;
    return std::nullopt;
}

// Splits a token such as push.i.v at its dots into a name, which gives the opcode or break code,
// and at most two type suffixes.
bool ParseMnemonic(std::string_view token, bool hasOperand, Line& line, std::string& error)
{
    std::vector<std::string> parts;
    std::stringstream stream{std::string(token)};
    for (std::string part; std::getline(stream, part, '.');)
        parts.push_back(part);
    std::string base = parts.empty() ? std::string() : parts[0];
    size_t first = 1;
    // With three parts or more, a single l, g, b or i after push belongs to the name: push.i.v
    // looks up "push.i" with type v, while push.i looks up "push" with type i.
    if (base == "push" && parts.size() >= 3 && parts[1].size() == 1 && std::strchr("lgbi", parts[1][0]) != nullptr)
    {
        base += "." + parts[1];
        first = 2;
    }
    bool found = false;
    // The first row of a name wins. Break names are tried only when no row matched.
    for (const VMMnemonic& row : VMMnemonics)
        if (!found && base == row.name)
        {
            line.opcode = row.opcode;
            found = true;
        }
    for (int32_t code = 0; code < 10 && !found; ++code)
        if (base == VMBreakNames[code])
        {
            line.opcode = 0xFF;
            line.breakCode = -code;
            found = true;
        }
    if (!found)
    {
        error = "unknown mnemonic " + base;
        return false;
    }
    // Sets bit 0x40, which marks an instruction with an operand, so that InstructionSize and
    // Encode both count the word that follows. A call without one keeps 0x99.
    if (line.opcode == 0x99 && hasOperand)
        line.opcode = 0xD9;
    for (size_t i = first; i < parts.size(); ++i)
    {
        const auto type = TypeCode(parts[i]);
        if (!type || line.typeCount == 2)
        {
            error = "bad type suffix ." + parts[i];
            return false;
        }
        line.types[line.typeCount++] = *type;
    }
    // Left at 0, the type would mean a double operand after the break; 15 keeps its number in the
    // instruction word instead.
    if (line.opcode == 0xFF && line.typeCount == 0)
        line.types[line.typeCount++] = 15;
    return true;
}

// 0xFF has both mask bits set as well but is the break opcode, so it is ruled out by name.
bool IsBranch(uint8_t opcode) { return (opcode & 0xA0) == 0xA0 && opcode != 0xFF; }

// Offsets and labels rest on these sizes before any byte is written, so a change to what Encode
// appends needs the same change here. A branch is one word, as its distance sits inside it.
int32_t InstructionSize(const Line& line)
{
    if ((line.opcode & 0x40) == 0 || IsBranch(line.opcode))
        return 4;
    return 4 + VMOperandSizeTable[line.types[0]];
}

// Copies the value in the byte order of the machine that runs the assembler.
template <typename T> void Append(std::vector<uint8_t>& out, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Takes decimal or 0x numbers and demands that the whole text is used, so "12a", an empty text and
// a value beyond 64 signed bits give nothing. The prefix must come first: "-0x10" is refused.
std::optional<int64_t> ParseInteger(std::string_view s)
{
    int64_t value = 0;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// A 16-bit field written signed or unsigned (#-5 and #65535 both fit).
std::optional<uint16_t> Field16(std::optional<int64_t> value)
{
    if (!value || *value < std::numeric_limits<int16_t>::min() || *value > std::numeric_limits<uint16_t>::max())
        return std::nullopt;
    // Both spellings end as the same bits: -5 becomes 0xFFFB, and 65535 is the same field as -1.
    return static_cast<uint16_t>(*value);
}

// The whole operand must be the number; strtod's forms (nan, inf, hex) stand.
template <typename T>
std::optional<T> ParseReal(const std::string& s)
{
    // strtod would skip leading blanks, so they are refused here.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) != 0)
        return std::nullopt;
    char* end = nullptr;
    // strtod does not reset errno on success. A stale ERANGE would make the check below refuse a
    // written "inf".
    errno = 0;
    const double value = std::strtod(s.c_str(), &end);
    // Out of range means too large; a value too small for the type stands as its nearest.
    if (end != s.c_str() + s.size() || (errno == ERANGE && std::isinf(value)))
        return std::nullopt;
    return static_cast<T>(value);
}

// IsInstanceNumber accepts a number below zero only if it stands here, so a new special instance
// must be added before a listing can name it.
constexpr int32_t kSpecialInstances[] = {
    INSTANCE_ID_SELF,      INSTANCE_ID_OTHER,           INSTANCE_ID_ALL,           INSTANCE_ID_NOONE,
    INSTANCE_ID_GLOBAL,    INSTANCE_ID_BUILTIN,         INSTANCE_ID_LOCAL,         INSTANCE_ID_LOCAL_THEN_SELF,
    INSTANCE_ID_STACK_TOP, INSTANCE_ID_KEYED_STACK_TOP, INSTANCE_ID_ARGUMENT_SLOT, INSTANCE_ID_UNSET,
    INSTANCE_ID_ARGUMENT,  INSTANCE_ID_STATIC,
};

// The instance numbers a variable reference may name: object indices and
// the special numbers below zero.
bool IsInstanceNumber(int32_t instance)
{
    return instance >= 0 || std::find(std::begin(kSpecialInstances), std::end(kSpecialInstances), instance) !=
                                std::end(kSpecialInstances);
}

// Writes instructions one at a time and notes the functions and variables they name. It holds
// references to the names, labels and reference list, so these must outlive it, and the labels
// must be complete before the first Encode.
class Encoder
{
public:
    Encoder(const BytecodeNames& names, const std::map<std::string, int32_t>& labels,
            std::vector<BytecodeReference>& references)
        : m_names(names), m_labels(labels), m_references(references)
    {
    }

    // Sorts out the parts that belong in the low 16 bits, then writes the word and any operand
    // after it. A failure can come after the word was appended, so the caller has to discard the
    // output.
    bool Encode(const Line& line, std::vector<uint8_t>& out, std::string& error)
    {
        // A break starts with its negative code in the field: -5 is stored as 0xFFFB.
        uint32_t field = line.opcode == 0xFF ? static_cast<uint16_t>(line.breakCode) : 0;
        bool fieldGiven = false;
        std::vector<std::string> operands;
        for (const std::string& op : line.operands)
        {
            if (op.size() > 1 && op[0] == '#')
            {
                const auto value = Field16(ParseInteger(std::string_view(op).substr(1)));
                if (!value)
                    return Fail(error, "bad field " + op + " (16 bits)");
                field = *value;
                fieldGiven = true;
            }
            else if (line.opcode == 0x15 && Comparison(op) != 0)
                field |= static_cast<uint32_t>(Comparison(op)) << 8;
            else
                operands.push_back(op);
        }
        if (IsBranch(line.opcode))
            return EncodeBranch(line, operands, out, error);
        // The opcode takes the top byte, the first type bits 16 and up, the second bits 20 and up.
        // Opcode 0x0C with types 5 and 2 gives 0x0C250000. Opcodes with bit 0x80 leave the second
        // type out.
        uint32_t word = static_cast<uint32_t>(line.opcode) << 24 | static_cast<uint32_t>(line.types[0]) << 16;
        if ((line.opcode & 0x80) == 0)
            word |= static_cast<uint32_t>(line.types[1]) << 20;
        // These forms carry their number in the low 16 bits of the word rather than in a word of
        // its own.
        const bool immediate = line.opcode == 0x84 || (line.types[0] == 15 && (line.opcode & 0x40) != 0);
        if (immediate && !operands.empty())
        {
            // A label stands for its code offset (the offsets of a try hook).
            const auto label = m_labels.find(operands[0]);
            // Labels come before numbers. One whose offset is above 65535 does not fit the field
            // and is refused.
            const auto value =
                Field16(label != m_labels.end() ? std::optional<int64_t>(label->second) : ParseInteger(operands[0]));
            if (!value)
                return Fail(error, "bad immediate " + operands[0] + " (16 bits)");
            field = *value;
            // The operand now sits in the field; left in the list, it would be reported as
            // unexpected below.
            operands.clear();
        }
        Append(out, word | field);
        if ((line.opcode & 0x40) == 0 || VMOperandSizeTable[line.types[0]] == 0)
            return operands.empty() || Fail(error, "unexpected operand " + operands[0]);
        if (operands.size() != 1)
            return Fail(error, "one operand expected");
        // The field turns signed here, so #65535 and #-1 both arrive as -1, the form in which
        // instance numbers are compared.
        return EncodeOperand(line, {operands[0], static_cast<int16_t>(field), fieldGiven}, out, error);
    }

private:
    // The text refers to a string local to Encode, so an Operand must not be kept beyond that
    // call.
    struct Operand
    {
        const std::string& text;
        int16_t field;   // the argument count of a call, the instance of a variable
        bool fieldGiven; // "#N" was written
    };

    // Gives 1 to 6, which leaves 0 free to mean that the operand is no comparison name.
    static int32_t Comparison(std::string_view op)
    {
        for (int32_t i = 0; i < 6; ++i)
            if (op == kComparisons[i])
                return i + 1;
        return 0;
    }

    // Returns false so that a caller can set the message and give up in one return statement.
    static bool Fail(std::string& error, std::string text)
    {
        error = std::move(text);
        return false;
    }

    bool EncodeBranch(const Line& line, const std::vector<std::string>& operands, std::vector<uint8_t>& out,
                      std::string& error)
    {
        if (operands.size() != 1)
            return Fail(error, "branch target expected");
        // A plain number is the target's byte offset in the code, not a distance. A label of the
        // same spelling takes its place.
        std::optional<int64_t> target = ParseInteger(operands[0]);
        const auto label = m_labels.find(operands[0]);
        if (label != m_labels.end())
            target = label->second;
        if (!target)
            return Fail(error, "unknown label " + operands[0]);
        if ((*target & 3) != 0)
            return Fail(error, "branch target not on a word: " + operands[0]);
        // The distance counts words from the branch itself and keeps 23 bits. From offset 8 to 20
        // it is 3; from 20 back to 8 it is -3, stored as 0x7FFFFD.
        const auto distance = static_cast<int32_t>((*target - line.offset) / 4);
        Append(out, static_cast<uint32_t>(line.opcode) << 24 | (static_cast<uint32_t>(distance) & 0x7fffff));
        return true;
    }

    template <typename T>
    static bool AppendReal(const std::string& op, std::vector<uint8_t>& out, std::string& error)
    {
        const auto value = ParseReal<T>(op);
        if (!value)
            return Fail(error, std::string(sizeof(T) == 8 ? "bad double " : "bad float ") + op);
        Append(out, *value);
        return true;
    }

    // Writes what follows the instruction word, chosen by the first type. The word itself is
    // already in the output.
    bool EncodeOperand(const Line& line, const Operand& operand, std::vector<uint8_t>& out, std::string& error)
    {
        const std::string& op = operand.text;
        // A pop's operand is a variable reference whatever its first type.
        if (line.opcode == 0x45)
            return EncodeVariable(line, operand, out, error);
        switch (line.types[0])
        {
        case 0: return AppendReal<double>(op, out, error);
        case 1: return AppendReal<float>(op, out, error);
        case 3:
        {
            const auto value = ParseInteger(op);
            if (!value)
                return Fail(error, "bad int64 " + op);
            Append(out, *value);
            return true;
        }
        case 4:
            if (op != "true" && op != "false")
                return Fail(error, "bad bool " + op + " (true or false)");
            // A bool takes a full 32-bit word.
            Append(out, static_cast<int32_t>(op == "true" ? 1 : 0));
            return true;
        case 6:
        case 7:
            if (op.size() < 2 || op.front() != '"' || op.back() != '"')
                return Fail(error, "string operand expected");
            // The string goes in as its index without the quotes, so the names must supply
            // stringIndex when a listing has string operands.
            Append(out, m_names.stringIndex(std::string_view(op).substr(1, op.size() - 2)));
            return true;
        case 2:
        {
            const auto label = m_labels.find(op);
            auto value = label != m_labels.end() ? std::optional<int64_t>(label->second) : ParseInteger(op);
            // 25 is the low five bits of the call opcode 0xD9. A label or number as operand is
            // taken first and written as it stands, with no name lookup or argument check.
            if (!value && (line.opcode & 0x1F) == 25)
                return EncodeCall(line, operand, out, error);
            // Written signed or as the word's bits (0xFFFFFFFF).
            if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<uint32_t>::max())
                return Fail(error, "bad int32 " + op);
            Append(out, static_cast<int32_t>(*value));
            return true;
        }
        case 5: return EncodeVariable(line, operand, out, error);
        default: return Fail(error, "operand type not supported: " + op);
        }
    }

    // Writes the function's index after checking the argument count in the field. A call without
    // #N gives 0 arguments, so it fails for a function that takes one or more.
    bool EncodeCall(const Line& line, const Operand& operand, std::vector<uint8_t>& out, std::string& error)
    {
        const std::string& name = operand.text;
        const int32_t index = m_names.functionIndex ? m_names.functionIndex(name) : -1;
        if (index < 0)
            return Fail(error, "unknown function " + name);
        // A count below zero, or names without functionArguments, turns the check off.
        const int32_t arguments = m_names.functionArguments ? m_names.functionArguments(name) : -1;
        // Back to unsigned, since a count above 32767 would be negative in the signed field.
        const auto given = static_cast<uint16_t>(operand.field);
        // The runner hands a builtin its registered count at the least, and
        // some read optional arguments past it: only a call that gives fewer
        // leaves an argument missing.
        if (arguments >= 0 && given < arguments)
            return Fail(error, name + " takes " + std::to_string(arguments) + " argument" +
                                   (arguments == 1 ? "" : "s") + ", the call gives " + std::to_string(given) + " (#N)");
        // The offset is that of the instruction word, not of the index that follows it.
        m_references.push_back({true, name, line.offset});
        Append(out, index);
        return true;
    }

    bool EncodeVariable(const Line& line, const Operand& operand, std::vector<uint8_t>& out, std::string& error)
    {
        const std::string& op = operand.text;
        // "$score$[]" is an indexed access to score. With id 100 it is written as 0x20000064, and
        // the plain "$score$" as 0xA0000064.
        const bool indexed = op.size() > 2 && op.compare(op.size() - 2, 2, "[]") == 0;
        const std::string_view name = std::string_view(op).substr(0, op.size() - (indexed ? 2 : 0));
        if (name.size() < 3 || name.front() != '$' || name.back() != '$' || !m_names.variableId)
            return Fail(error, "variable operand expected: " + op);
        const int32_t id = m_names.variableId(name.substr(1, name.size() - 2));
        if (id < 0)
            return Fail(error, "unknown variable " + op);
        // A plain push or a pop reads its instance from the field; the
        // local, global and builtin pushes imply theirs.
        if ((line.opcode == 0xC0 || line.opcode == 0x45) && !operand.fieldGiven)
            return Fail(error, "variable " + op + " names no instance (#N: #-1 self, #-5 global, ...)");
        if ((line.opcode == 0xC0 || line.opcode == 0x45) && !IsInstanceNumber(operand.field))
            return Fail(error, "unknown instance #" + std::to_string(operand.field) + " of " + op);
        m_references.push_back({false, std::string(name.substr(1, name.size() - 2)), line.offset});
        Append(out, (indexed ? 0x20000000u : 0xA0000000u) | (static_cast<uint32_t>(id) & 0x7ffffff));
        return true;
    }

    const BytecodeNames& m_names;
    const std::map<std::string, int32_t>& m_labels;
    std::vector<BytecodeReference>& m_references;
};

} // namespace

AssembledCode Bytecode_Assemble(std::string_view text, const BytecodeNames& names, int32_t firstLine)
{
    AssembledCode code;
    std::vector<Line> lines;
    std::map<std::string, int32_t> labels;
    int32_t offset = 0;
    std::stringstream stream{std::string(text)};
    int number = firstLine;
    int32_t position = 0;
    // The + 1 stands for the newline that getline removed, which keeps the position a byte offset
    // into the text.
    for (std::string raw; std::getline(stream, raw); position += static_cast<int32_t>(raw.size()) + 1) {
        ++number;
        std::string body = Trim(StripComment(SkipListingColumns(raw)));
        // Goes round once for each label at the head of the line; the first word that is no label
        // takes the rest as its instruction and ends the loop.
        while (!body.empty())
        {
            const size_t space = body.find_first_of(" \t");
            const std::string head = body.substr(0, space);
            if (head.size() > 1 && head.back() == ':')
            {
                // A label marks the next instruction, or the end of the code when none follows. A
                // repeated name keeps its last offset.
                labels[head.substr(0, head.size() - 1)] = offset;
                body = space == std::string::npos ? std::string() : Trim(body.substr(space));
                continue;
            }
            Line line;
            line.number = number;
            line.position = position;
            line.operands = SplitOperands(space == std::string::npos ? std::string_view() : std::string_view(body).substr(space));
            // A #N is part of the instruction word, so "call #1" alone does not count as having an
            // operand.
            bool hasOperand = false;
            for (const std::string& op : line.operands)
                hasOperand = hasOperand || op[0] != '#';
            std::string error;
            if (!ParseMnemonic(head, hasOperand, line, error))
            {
                code.error = "line " + std::to_string(number) + ": " + error;
                return code;
            }
            line.offset = offset;
            offset += InstructionSize(line);
            lines.push_back(std::move(line));
            break;
        }
    }
    // Starts only after the whole text was read, when forward labels have their offsets.
    Encoder encoder(names, labels, code.references);
    for (const Line& line : lines)
    {
        std::string error;
        if (!encoder.Encode(line, code.bytes, error))
        {
            code.error = "line " + std::to_string(line.number) + ": " + error;
            // Drops the partial code, but references and positions keep the entries made so far,
            // so a caller should look at the error first.
            code.bytes.clear();
            return code;
        }
        // Pairs each instruction's code offset with the start of its line in the text.
        code.positions.push_back({line.offset, line.position});
    }
    return code;
}
