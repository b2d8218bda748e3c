// Fuzzes the interpreter: the input picks instructions that a generator
// writes as a listing, keeping the operand stack's cell types consistent
// (numbers, strings, values, arrays, locals, scripts and builtins; script
// modes, with blocks, try blocks, index checks and keyed reads), with
// stray branches, underflows, failing operations and rare misread cells
// (damaged type words of operations, conversions, discards and reorders)
// mixed in. The listing is assembled and run with errors silenced, so an
// error ends the block.
#include "base/console/ReportError.h"
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_RegisterBuiltins.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/registry/Code_Function.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "tools/bytecode/BytecodeStrings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kOps[] = {"add", "sub", "mul", "div", "rem", "mod", "and", "or", "xor", "shl", "shr"};
constexpr int kMul = 2;
const char* const kConstants[] = {"0", "1", "-1", "0.5", "2.5", "1e-11", "nan", "inf", "-7", "65535"};
const char* const kStrings[] = {"\"\"", "\"12\"", "\"0b101\"", "\"x\"", "\"2.5\"", "\"true\""};
const char* const kComparisons[] = {"lt", "le", "eq", "ne", "ge", "gt", "#0", "#0x700"};
const char kNumeric[] = {'d', 'i', 'l'};

// The result type of a classic operation on two typed numbers.
char NumericResult(int op, char left, char right)
{
    const bool anyDouble = left == 'd' || right == 'd';
    const bool anyLong = left == 'l' || right == 'l';
    if (op == 4 && left == 'd' && right == 'l')
        return 'l';
    if ((op == 4 || op == 9 || op == 10) && left == 'i' && right == 'd')
        return 'd';
    if ((op == 9 || op == 10) && left == 'i' && right != 'd')
        return right == 'l' ? 'l' : 'i';
    if ((op == 9 || op == 10) && left == 'l' && right == 'd')
        return 'd';
    return anyDouble ? 'd' : anyLong ? 'l' : 'i';
}

class Generator
{
public:
    Generator(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::string Listing()
    {
        while (m_pos < m_size && m_lines < 200)
            Step(Next() % 20);
        // Values left on the stack are popped so that nothing leaks.
        for (; m_depth > 0; --m_depth)
            m_out += "popz.v\n";
        m_out += "exit.i\n";
        return m_out;
    }

private:
    uint8_t Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    void Emit(const std::string& line)
    {
        m_out += line + "\n";
        ++m_lines;
    }

    std::string Constant(char type)
    {
        const uint8_t pick = Next();
        return type == 'd' ? kConstants[pick % 10] : std::to_string(static_cast<int8_t>(pick));
    }

    void PushValue()
    {
        const uint8_t kind = Next() % 5;
        if (kind == 0)
            Emit(std::string("push.d ") + kConstants[Next() % 10] + "\nconv.d.v");
        else if (kind == 1)
            Emit("push.i.i " + std::to_string(static_cast<int8_t>(Next())) + "\nconv.i.v");
        else if (kind == 2)
            Emit("push.l " + std::to_string(static_cast<int8_t>(Next())) + "\nconv.l.v");
        else if (kind == 3)
            Emit(std::string("push.s ") + kStrings[Next() % 6] + "\nconv.s.v");
        else
            Emit(std::string("push.b ") + (Next() % 2 ? "true" : "false") + "\nconv.b.v");
        ++m_depth;
    }

    void Step(uint8_t choice)
    {
        switch (choice)
        {
        case 0:
        case 1: PushValue(); return;
        case 2:
            if (m_depth >= 2)
            {
                // On values "mul" repeats strings, which chained would only
                // measure memory: values multiply in the script mode.
                const int op = Next() % 11;
                Emit(std::string(kOps[op]) + ".v.v" + (op == kMul ? " #0x100" : ""));
                --m_depth;
            }
            return;
        case 3:
        {
            // Typed numbers through the type tables, back into a value.
            const int op = Next() % 11;
            const char left = kNumeric[Next() % 3];
            const char right = kNumeric[Next() % 3];
            Emit(std::string("push.") + left + " " + Constant(left));
            Emit(std::string("push.") + right + " " + Constant(right));
            Emit(std::string(kOps[op]) + "." + right + "." + left);
            Emit(std::string("conv.") + NumericResult(op, left, right) + ".v");
            ++m_depth;
            return;
        }
        case 4:
            if (m_depth >= 2)
            {
                Emit(std::string("set.v.v ") + kComparisons[Next() % 8] + "\nconv.b.v");
                --m_depth;
            }
            return;
        case 5:
            if (m_depth >= 1)
                Emit(Next() % 2 ? "neg.v" : "not.v");
            return;
        case 6:
            if (m_depth >= 1)
            {
                const char target[] = {'d', 'i', 'l', 'b', 's'};
                const char to = target[Next() % 5];
                Emit(std::string("conv.v.") + to + "\nconv." + to + ".v");
            }
            return;
        case 7:
            if (m_depth >= 1)
            {
                Emit("popz.v");
                --m_depth;
            }
            return;
        case 8:
            if (m_depth >= 1)
            {
                Emit("dup.v #0");
                ++m_depth;
            }
            return;
        case 9:
            if (m_depth >= 1)
            {
                Emit(std::string("pop.v.v $") + static_cast<char>('a' + Next() % 3) + "$ #-7");
                --m_depth;
            }
            return;
        case 10:
            Emit(std::string("push.v $") + static_cast<char>('a' + Next() % 3) + "$ #-7");
            ++m_depth;
            return;
        case 11:
            if (m_depth >= 1)
            {
                // An array element written and read back.
                Emit("push.i.i " + std::to_string(Next() % 40 - 4) + "\npop.v.v $arr$[] #-7");
                Emit("push.i.i " + std::to_string(Next() % 40 - 4) + "\npush.v $arr$[] #-7");
            }
            return;
        case 12:
        {
            // Forward over nothing, or a stray target that must be refused
            // (past the end, before the start: a target inside longer code
            // could start an instruction and loop for ever).
            const uint8_t kind = Next() % 3;
            const std::string label = "next" + std::to_string(m_lines);
            Emit(kind == 0 ? "b " + label + "\n" + label + ":" : kind == 1 ? "b 0x7ffff0"
                                                                 : "b -4");
            return;
        }
        case 13: Fusable(); return;
        case 14:
            if (m_depth >= 2)
            {
                // Script-semantics modes of the operations.
                Emit(std::string(kOps[Next() % 11]) + ".v.v #" + std::to_string((1 + Next() % 2) << 8 | (Next() % 2) << 15));
                --m_depth;
            }
            return;
        case 15:
        {
            // A with block over self, other, noone or all, its body balanced.
            const std::string id = std::to_string(m_lines);
            const char* const targets[] = {"-1", "-2", "-4", "-3", "0", "100001"};
            Emit(std::string("push.i ") + targets[Next() % 6] + "\npushenv end" + id + "\nstart" + id +
                 ":\npush.d 1\npopz.d\nend" + id + ":\npopenv start" + id);
            return;
        }
        case 16:
        {
            // A try block whose body throws or not; both paths leave the stack as it was.
            const std::string id = std::to_string(m_lines);
            Emit("push.i -1\nconv.i.v\npush.i catch" + id + "\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v");
            if (Next() % 2 != 0)
                Emit(std::string("push.s ") + kStrings[Next() % 6] + "\nconv.s.v\ncall.i @@throw@@ #1\npopz.v");
            Emit("call.i @@try_unhook@@ #0\npopz.v\nb done" + id + "\ncatch" + id +
                 ":\ncall.i @@try_unhook@@ #0\npopz.v\ncall.i @@finish_catch@@ #0\npopz.v\npopz.v\ndone" + id +
                 ":");
            return;
        }
        case 17:
            Emit("push.i.i " + std::to_string(static_cast<int16_t>(Next() * 130 - 100)) + "\nchkindex\npopz.i");
            return;
        case 18:
            // A keyed read from a local, whatever it holds.
            Emit(std::string("push.s ") + kStrings[Next() % 6] + "\nconv.s.v\npush.v $" +
                 static_cast<char>('a' + Next() % 3) + "$ #-7\npushv.v #-10");
            ++m_depth;
            return;
        case 19:
            if (Next() == 0xff)
                Misread();
            return;
        default:
            // Too few cells: the instruction must stop at the stack's start.
            Emit(m_depth == 0 ? "add.d.d" : "popz.v");
            if (m_depth > 0)
                --m_depth;
            return;
        }
    }

    // Rarely, an instruction whose type word claims cells the stack does not
    // hold, as damaged game data has it: the check before the run must
    // refuse the block, or the instruction stop it with the fatal error.
    void Misread()
    {
        const char* const types[] = {"d", "f", "i", "l", "b", "v", "s", "ds", "~", "u", "e"};
        const char* first = types[Next() % 11];
        const char* second = types[Next() % 11];
        const uint8_t kind = Next() % 4;
        const uint8_t pick = Next();
        switch (kind)
        {
        case 0: Emit(std::string(kOps[pick % 11]) + "." + first + "." + second); return;
        case 1:
        {
            // A string pushed and converted as another kind, in the classic
            // or a script mode.
            const char* const modes[] = {"", " #0x100", " #0x200", " #0x300"};
            const char* mode = modes[Next() % 4];
            Emit(std::string("push.s ") + kStrings[pick % 6] + "\nconv." + first + "." + second + mode);
            return;
        }
        case 2: Emit(std::string("popz.") + first); return;
        default: Emit(std::string("pop.e.") + first + " #" + std::to_string(pick)); return;
        }
    }

    std::string Local() { return std::string("$") + static_cast<char>('a' + Next() % 3) + "$"; }

    // Runs that the prepared loop does as one: locals with constants or
    // locals into an operation, a store or a branch; members of a local;
    // a constant against the value on top. Whatever the locals hold.
    void Fusable()
    {
        const std::string label = "fused" + std::to_string(m_lines);
        const std::string op = kOps[Next() % 11];
        const std::string comparison = kComparisons[Next() % 8];
        switch (Next() % 6)
        {
        case 0:
            Emit("push.l.v " + Local() + "\npush.d " + kConstants[Next() % 10] + "\n" + op + ".d.v\npop.v.v " +
                 Local() + " #-7");
            return;
        case 1:
            Emit("push.v " + Local() + " #-7\npush.l.v " + Local() + "\n" + op + ".v.v\npop.v.v " + Local() + " #-7");
            return;
        case 2:
            Emit("push.l.v " + Local() + "\npush.i.i " + Constant('i') + "\nset.i.v " + comparison + "\nbt " + label +
                 "\n" + label + ":");
            return;
        case 3:
            Emit("push.v " + Local() + " #-7\npush.l.v " + Local() + "\nset.v.v " + comparison + "\nbf " + label +
                 "\n" + label + ":");
            return;
        case 4:
            Emit("push.l.v " + Local() + "\npush.v $m$ #-9");
            ++m_depth;
            return;
        default:
            if (m_depth < 1)
                return;
            if (Next() % 2 != 0)
            {
                Emit("push.l.v " + Local() + "\npop.v.v $m$ #-9");
                --m_depth;
            }
            else
                Emit("push.d " + std::string(kConstants[Next() % 10]) + "\n" + op + ".d.v");
            return;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_lines = 0;
    int m_depth = 0;
    std::string m_out;
};

} // namespace

// A block that an error ends leaves its cells on the untyped operand stack,
// where nothing can release them; those leaks are not what this target looks for.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BytecodeStrings strings;
    static const bool ready = [] {
        Code_Variable_Init(0, 0, 0);
        JS_RegisterBuiltins();
        g_ErrorsSilenced = 1;
        return true;
    }();
    static_cast<void>(ready);
    const std::string listing = Generator(data, size).Listing();
    BytecodeNames names;
    names.stringIndex = [](std::string_view text) { return strings.Intern(text); };
    names.functionIndex = [](std::string_view name) {
        int32_t id = -1;
        return Function_Find(std::string(name).c_str(), id) ? id : -1;
    };
    names.variableId = [](std::string_view name) {
        return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
    };
    const AssembledCode assembled = Bytecode_Assemble(listing, names);
    if (!assembled.error.empty())
        __builtin_trap();
    auto code = Bytecode_NewCode(assembled.bytes, "fuzz", 0);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    VMExec(code.get(), nullptr, nullptr, &result, nullptr, 0, nullptr);
    RValue_Destroy(&result);
    return 0;
}
