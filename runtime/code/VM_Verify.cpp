#include "runtime/code/VM_Verify.h"

#include "runtime/code/CCode.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Breakpoints.h"
#include "runtime/code/VM_Bytecode.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/objects/InstanceIds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr char kWith = 'E'; // the saved scope of a with block
constexpr uint32_t kNoOperandReference = 0xA0000000u;

struct Cell
{
    char type; // 'd' 'f' 'i' 'l' 'b' 'v' 's' or kWith
    std::optional<int32_t> constant;
    bool operator==(const Cell& other) const { return type == other.type; }
};

using Stack = std::vector<Cell>;

char TypeChar(int32_t type)
{
    switch (type)
    {
    case VM_DOUBLE: return 'd';
    case VM_FLOAT: return 'f';
    case VM_INT:
    case VM_IMMEDIATE: return 'i';
    case VM_LONG: return 'l';
    case VM_BOOL: return 'b';
    case VM_VAR: return 'v';
    case VM_STRING:
    case VM_DEBUG_STRING: return 's'; // a debugger's string: the same cell
    default: return 0;
    }
}

int32_t TypeCode(char type)
{
    switch (type)
    {
    case 'd': return VM_DOUBLE;
    case 'f': return VM_FLOAT;
    case 'i': return VM_INT;
    case 'l': return VM_LONG;
    case 'b': return VM_BOOL;
    case 'v': return VM_VAR;
    case 's': return VM_STRING;
    default: return VM_STACK_SHAPE_WITH;
    }
}

int32_t SizeOf(char type)
{
    switch (type)
    {
    case 'd':
    case 'l':
    case 's':
    case kWith: return 8;
    case 'v': return 16;
    default: return 4;
    }
}

// Cells whose bytes own something are read only as themselves; other cells
// of the same size read as one another harmlessly.
bool Compatible(char actual, char claimed)
{
    if (actual == claimed)
        return true;
    if (actual == kWith || actual == 'v' || actual == 's' || claimed == 'v' || claimed == 's')
        return false;
    return SizeOf(actual) == SizeOf(claimed);
}

// The code's own word: a breakpoint set on it reads as the word it replaced.
uint32_t Word(const uint8_t* code, int32_t offset)
{
    uint32_t word;
    std::memcpy(&word, code + offset, 4);
    return VM_WordBeneathBreakpoint(code + offset, word);
}

enum class Outcome
{
    Next,    // go on with the state
    Stop,    // the path ends (return, or a construct not modelled)
    Failure, // the instruction misuses the stack
};

class Verifier
{
public:
    Verifier(const uint8_t* code, int32_t length) : m_code(code), m_length(length) {}

    // The state before the instruction at offset, and the number of cells
    // the instruction takes from it; false when no path reaches it.
    bool ShapeAt(int32_t offset, Stack* cells, int32_t* inputs)
    {
        if (offset == m_length)
        {
            // Past the last instruction: what the paths that run off the end leave.
            if (!m_end.reached || m_end.differs)
                return false;
            *cells = m_end.stack;
            *inputs = 0;
            return true;
        }
        const auto found = m_states.find(offset);
        if (found == m_states.end())
            return false;
        *cells = found->second;
        Stack after = found->second;
        m_pops = 0;
        m_successors.clear();
        Execute(offset, Word(m_code, offset), after);
        *inputs = m_pops;
        return true;
    }

    VMVerifyResult Run(int32_t start)
    {
        Reach(start, {});
        while (!m_pending.empty())
        {
            const int32_t offset = m_pending.back();
            m_pending.pop_back();
            Stack stack = m_states[offset];
            m_successors.clear();
            if (Step(offset, stack) == Outcome::Failure)
                return {offset, m_reason, {}};
            if (!m_mismatch.empty())
                return {offset, m_mismatch, {}};
        }
        VMVerifyResult passed;
        passed.computedWithTargets = m_computedWithTargets;
        std::sort(passed.computedWithTargets.begin(), passed.computedWithTargets.end());
        return passed;
    }

private:
    void Reach(int32_t offset, const Stack& stack)
    {
        if (offset == m_length)
        {
            ReachEnd(stack);
            return;
        }
        if (offset < 0 || offset >= m_length || (offset & 3) != 0)
            return; // the interpreter refuses the branch itself
        const auto found = m_states.find(offset);
        if (found == m_states.end())
        {
            m_states.emplace(offset, stack);
            m_pending.push_back(offset);
            return;
        }
        if (found->second != stack)
        {
            m_mismatch = "paths meet at 0x" + Hex(offset) + " with different stacks";
            return;
        }
        // A constant that differs between the paths is known on neither:
        // the instruction is checked again without it.
        bool forgot = false;
        for (size_t i = 0; i < stack.size(); ++i)
            if (found->second[i].constant && found->second[i].constant != stack[i].constant)
            {
                found->second[i].constant.reset();
                forgot = true;
            }
        if (forgot)
            m_pending.push_back(offset);
    }

    // Paths may run off the end with different stacks (the interpreter
    // releases what is left); only one shape there can be told.
    void ReachEnd(const Stack& stack)
    {
        if (!m_end.reached)
            m_end.stack = stack;
        else if (m_end.stack != stack)
            m_end.differs = true;
        m_end.reached = true;
    }

    static std::string Hex(int32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
        return text;
    }

    Outcome Fail(std::string reason)
    {
        m_reason = std::move(reason);
        return Outcome::Failure;
    }

    // Pops a cell the instruction reads as the type.
    bool Pop(Stack& stack, char claimed, std::optional<int32_t>* constant = nullptr)
    {
        if (stack.empty())
        {
            m_reason = "the stack underflows";
            return false;
        }
        if (!Compatible(stack.back().type, claimed))
        {
            m_reason = std::string("a ") + stack.back().type + " cell is read as " + claimed;
            return false;
        }
        if (constant != nullptr)
            *constant = stack.back().constant;
        stack.pop_back();
        ++m_pops;
        return true;
    }

    // The cells a variable reference takes from the stack; Stop when the
    // target is named by a run-time value that decides what is popped.
    Outcome PopTarget(Stack& stack, uint32_t word, uint32_t reference)
    {
        const bool forWrite = (reference & 0x10000000u) != 0;
        if ((reference & 0x80000000u) == 0 || forWrite)
            if (!Pop(stack, 'i'))
                return Outcome::Failure;
        int32_t instance = VM_Field(word);
        if ((reference & 0x20000000u) == 0)
        {
            std::optional<int32_t> constant;
            if (!Pop(stack, 'i', &constant))
                return Outcome::Failure;
            if (!constant)
                return Outcome::Next;
            instance = *constant;
        }
        if ((reference & 0x40000000u) != 0)
            instance += 100000;
        const int32_t values = instance == INSTANCE_ID_STACK_TOP ? 1 : instance == INSTANCE_ID_KEYED_STACK_TOP ? 2 : 0;
        for (int32_t i = 0; i < values; ++i)
            if (!Pop(stack, 'v'))
                return Outcome::Failure;
        return Outcome::Next;
    }

    static char ArithmeticResult(int32_t slot, char l, char r)
    {
        constexpr int32_t kMul = 8;
        constexpr int32_t kAdd = 12;
        auto numeric = [](char c) { return c == 'd' || c == 'i' || c == 'l' || c == 'b' || c == 'f'; };
        if (l == 'v' || r == 'v')
            return 'v';
        if (l == 's' || r == 's')
        {
            // Add and multiply keep their strings: joined, a string added to
            // a number, a string repeated; other pairs fail at run time.
            if (slot == kAdd)
                return l == 's' && r == 's' ? 's' : r == 's' && (l == 'd' || l == 'i' || l == 'l') ? l : 0;
            if (slot == kMul)
                return r == 's' && (l == 'd' || l == 'i') ? 's' : 0;
            // Every other operation reads a string as the real number it holds.
            l = l == 's' ? 'd' : l;
            r = r == 's' ? 'd' : r;
        }
        if (!numeric(l) || !numeric(r) || l == 'f' || r == 'f')
            return 0;
        const bool anyDouble = l == 'd' || r == 'd';
        const bool anyLong = l == 'l' || r == 'l';
        if (slot >= 14 && slot <= 16 && l == 'b' && r == 'b')
            return 'b';
        if ((l == 'b') != (r == 'b'))
            return anyDouble ? 'd' : 0;
        if (slot == 10 && l == 'd' && r == 'l')
            return 'l';
        if ((slot == 10 || slot == 19 || slot == 20) && l == 'i' && r == 'd')
            return 'd';
        return anyDouble ? 'd' : anyLong ? 'l' : 'i';
    }

    // Pops an operand of the type. Script-semantics forms read type u as
    // undefined without a cell; other types without a cell fail at run time
    // (the classic forms, or an unset operand that throws).
    Outcome PopOperand(Stack& stack, int32_t type, bool script)
    {
        if (script && type == VM_UNDEFINED)
            return Outcome::Next;
        const char cell = TypeChar(type);
        if (cell == 0)
            return Outcome::Stop;
        return Pop(stack, cell) ? Outcome::Next : Outcome::Failure;
    }

    // Both operands of a two-operand form, the right one on top.
    Outcome PopOperands(Stack& stack, uint32_t word, bool script)
    {
        const Outcome right = PopOperand(stack, VM_FirstType(word), script);
        return right != Outcome::Next ? right : PopOperand(stack, VM_SecondType(word), script);
    }

    Outcome Binary(Stack& stack, uint32_t word, int32_t slot)
    {
        const uint32_t mode = (word >> 8) & 15;
        const bool script = slot == 12 ? mode == 1 || mode == 2
                            : slot == 10 ? false
                            : slot <= 13 ? mode == 1
                                         : mode != 0;
        if (const Outcome popped = PopOperands(stack, word, script); popped != Outcome::Next)
            return popped;
        const char right = TypeChar(VM_FirstType(word));
        const char left = TypeChar(VM_SecondType(word));
        const char result = script ? 'v' : ArithmeticResult(slot, left, right);
        if (result == 0)
            return Outcome::Stop;
        stack.push_back({result, std::nullopt});
        return Outcome::Next;
    }

    Outcome Push(Stack& stack, uint32_t word, int32_t offset)
    {
        const int32_t type = VM_FirstType(word);
        const bool operand = (word & VM_OPERAND_BIT) != 0;
        if (type == VM_VAR)
        {
            const uint32_t reference = operand ? Word(m_code, offset + 4) : kNoOperandReference;
            const Outcome popped = PopTarget(stack, word, reference);
            if (popped != Outcome::Next)
                return popped;
            stack.push_back({'v', std::nullopt});
            return Outcome::Next;
        }
        if (type == VM_IMMEDIATE)
        {
            stack.push_back({'i', VM_Field(word)});
            return Outcome::Next;
        }
        if (type > VM_DEBUG_STRING)
            return Outcome::Next;
        std::optional<int32_t> constant;
        if (type == VM_INT && operand)
            constant = static_cast<int32_t>(Word(m_code, offset + 4));
        stack.push_back({TypeChar(type), constant});
        return Outcome::Next;
    }

    // "pop.e" moves the top bytes below the bytes under them. Only whole
    // cells moved in place can be followed: any other move would leave
    // cells that are parts of others.
    Outcome Reorder(Stack& stack, uint32_t word)
    {
        const int32_t second = VM_SecondType(word);
        const int32_t size = second == VM_VAR ? 16 : VM_CellSize(second) == 8 ? 8 : second >= VM_DEBUG_STRING ? 0 : 4;
        const int32_t below = static_cast<int32_t>(word & 0xff) * 4;
        if (static_cast<int8_t>((word >> 8) & 0xff) != 0)
            return Fail("a reorder that moves the stack pointer");
        if (size == 0)
            return Outcome::Next;
        if (stack.empty() || stack.back().type == kWith || SizeOf(stack.back().type) != size)
            return Fail("a reorder of part of a cell");
        int32_t bytes = 0;
        size_t first = stack.size() - 1;
        while (bytes < below && first > 0 && stack[first - 1].type != kWith)
            bytes += SizeOf(stack[--first].type);
        if (bytes != below)
            return Fail("a reorder of part of a cell");
        std::rotate(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end() - 1, stack.end());
        return Outcome::Next;
    }

    Outcome PopInstruction(Stack& stack, uint32_t word, int32_t offset)
    {
        const int32_t first = VM_FirstType(word);
        const int32_t second = VM_SecondType(word);
        if (first == VM_IMMEDIATE)
            return Reorder(stack, word);
        const uint32_t reference = (word & VM_OPERAND_BIT) != 0 ? Word(m_code, offset + 4) : kNoOperandReference;
        const char value = TypeChar(second);
        if (first == VM_INT)
        {
            if (value == 0 || !Pop(stack, value))
                return value == 0 ? Outcome::Stop : Outcome::Failure;
            return PopTarget(stack, word, reference);
        }
        const Outcome popped = PopTarget(stack, word, reference);
        if (popped != Outcome::Next)
            return popped;
        if (second == VM_NONE)
        {
            const int32_t instance = VM_Field(word);
            if ((reference & 0x20000000u) != 0 && (instance == INSTANCE_ID_LOCAL || instance == INSTANCE_ID_ARGUMENT_SLOT))
                stack.push_back({'b', std::nullopt});
            return Outcome::Next;
        }
        if (second == VM_UNDEFINED)
            return Outcome::Next;
        if (value == 0)
            return Outcome::Stop;
        return Pop(stack, value) ? Outcome::Next : Outcome::Failure;
    }

    Outcome Dup(Stack& stack, uint32_t word)
    {
        const char type = TypeChar(static_cast<int32_t>((word >> 16) & 0xff));
        if (type == 0 || ((word >> 16) & 0xff) > VM_STRING)
            return Outcome::Next;
        if ((word & 0x8000) == 0)
        {
            const size_t count = (word & 0x7fff) + 1;
            if (stack.size() < count)
                return Fail("the stack underflows");
            for (size_t i = stack.size() - count; i < stack.size(); ++i)
                if (!Compatible(stack[i].type, type))
                    return Fail(std::string("a ") + stack[i].type + " cell is duplicated as " + type);
            stack.insert(stack.end(), stack.end() - static_cast<std::ptrdiff_t>(count), stack.end());
            return Outcome::Next;
        }
        const size_t top = word & 0x7ff;
        const size_t below = (word >> 11) & 0xf;
        if (stack.size() < top + below)
            return Fail("the stack underflows");
        for (size_t i = stack.size() - top - below; i < stack.size(); ++i)
            if (!Compatible(stack[i].type, type))
                return Fail(std::string("a ") + stack[i].type + " cell is moved as " + type);
        std::rotate(stack.end() - static_cast<std::ptrdiff_t>(top + below), stack.end() - static_cast<std::ptrdiff_t>(top),
                    stack.end());
        return Outcome::Next;
    }

    Outcome Break(Stack& stack, uint32_t word)
    {
        switch (VM_Field(word))
        {
        case -1: return !stack.empty() && Compatible(stack.back().type, 'i') ? Outcome::Next : Fail("no index to check");
        case -2:
        case -4:
            if (!Pop(stack, 'i') || !Pop(stack, 'v'))
                return Outcome::Failure;
            stack.push_back({'v', std::nullopt});
            return Outcome::Next;
        case -3: return Pop(stack, 'i') && Pop(stack, 'v') && Pop(stack, 'v') ? Outcome::Next : Outcome::Failure;
        case -5: return Pop(stack, 'i') ? Outcome::Next : Outcome::Failure;
        case -6: stack.push_back({'b', std::nullopt}); return Outcome::Next;
        case -10:
            if (stack.empty() || !Compatible(stack.back().type, 'v'))
                return Fail("no value to test");
            stack.push_back({'b', std::nullopt});
            return Outcome::Next;
        default: return Outcome::Next;
        }
    }

    Outcome Call(Stack& stack, uint32_t word)
    {
        const int32_t n = VM_CallArgumentCount(word);
        const int32_t type = VM_FirstType(word);
        if (type == VM_VAR && (word & VM_OPERAND_BIT) == 0 && (!Pop(stack, 'v') || !Pop(stack, 'v')))
            return Outcome::Failure;
        for (int32_t i = 0; i < n; ++i)
            if (!Pop(stack, 'v'))
                return Outcome::Failure;
        stack.push_back({'v', std::nullopt});
        return Outcome::Next;
    }

    Outcome PushEnv(Stack& stack, uint32_t word, int32_t offset)
    {
        if ((word & 0x00800000u) != 0)
        {
            if (!Pop(stack, 'v'))
                return Outcome::Failure;
        }
        else
        {
            std::optional<int32_t> target;
            if (!Pop(stack, 'i', &target))
                return Outcome::Failure;
            // A target computed at run time names instances: the run
            // refuses one that turns out to be the stack-top form.
            if (!target && std::find(m_computedWithTargets.begin(), m_computedWithTargets.end(), offset) ==
                               m_computedWithTargets.end())
                m_computedWithTargets.push_back(offset);
            if (target == INSTANCE_ID_STACK_TOP && !Pop(stack, 'v'))
                return Outcome::Failure;
        }
        stack.push_back({kWith, std::nullopt});
        m_successors.push_back(offset + VM_BranchDistance(word));
        return Outcome::Next;
    }

    Outcome PopEnv(Stack& stack, uint32_t word, int32_t offset)
    {
        if (stack.empty() || stack.back().type != kWith)
            return Fail("popenv without the saved scope of its with block");
        if (((word >> 16) & 0xff) != 0xF0)
            Reach(offset + VM_BranchDistance(word), stack);
        stack.pop_back();
        return Outcome::Next;
    }

    Outcome Execute(int32_t offset, uint32_t word, Stack& stack)
    {
        const int32_t slot = VM_Slot(word);
        switch (slot)
        {
        case 0: return Push(stack, word, offset);
        case 1:
        case 2:
        case 3: stack.push_back({'v', std::nullopt}); return Outcome::Next;
        case 4: stack.push_back({'i', VM_Field(word)}); return Outcome::Next;
        case 5: return PopInstruction(stack, word, offset);
        case 6: return Dup(stack, word);
        case 7:
        {
            if (const Outcome popped = PopOperand(stack, VM_FirstType(word), (word & 0x300) != 0);
                popped != Outcome::Next)
                return popped;
            const char to = (word & 0x100) != 0 ? 'b' : (word & 0x200) != 0 ? 'v' : TypeChar(VM_SecondType(word));
            if (to == 0)
                return Outcome::Stop;
            stack.push_back({to, std::nullopt});
            return Outcome::Next;
        }
        case 17:
        case 18:
        {
            const char type = TypeChar(VM_FirstType(word));
            const uint32_t mode = (word >> 8) & 15;
            const bool script = mode == 1 || mode == 2;
            if (const Outcome popped = PopOperand(stack, VM_FirstType(word), script); popped != Outcome::Next)
                return popped;
            const char result = script ? (slot == 18 && mode == 1 ? 'b' : 'v') : type == 's' ? 'v' : type;
            stack.push_back({result, std::nullopt});
            return Outcome::Next;
        }
        case 21:
        {
            // Comparison kinds above 6 (greater) have script semantics.
            const bool script = ((word >> 8) & 15) > 6;
            if (const Outcome popped = PopOperands(stack, word, script); popped != Outcome::Next)
                return popped;
            stack.push_back({'b', std::nullopt});
            return Outcome::Next;
        }
        case 22: Reach(offset + VM_BranchDistance(word), stack); return Outcome::Stop;
        case 23:
        case 24:
            if (!Pop(stack, 'b'))
                return Outcome::Failure;
            m_successors.push_back(offset + VM_BranchDistance(word));
            return Outcome::Next;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 19:
        case 20: return Binary(stack, word, slot);
        case 25: return Call(stack, word);
        case 26: return PushEnv(stack, word, offset);
        case 27: return PopEnv(stack, word, offset);
        case 28:
            // The returned cell is the instruction's input, read as its type;
            // what lies under it is left.
            if (VM_CellSize(VM_FirstType(word)) > 0 && !stack.empty() &&
                !Pop(stack, TypeChar(VM_FirstType(word))))
                return Outcome::Failure;
            return Outcome::Stop;
        case 29: return Outcome::Stop;
        default:
        {
            if (word >= VM_BREAK_WORD_MIN)
                return Break(stack, word);
            // "popz" discards a cell of types 0 to 6; from 7 on it leaves the stack.
            const int32_t type = VM_FirstType(word);
            if (type < VM_DEBUG_STRING)
                return Pop(stack, TypeChar(type)) ? Outcome::Next : Outcome::Failure;
            return Outcome::Next;
        }
        }
    }

    Outcome Step(int32_t offset, Stack& stack)
    {
        const uint32_t word = Word(m_code, offset);
        const int32_t size = VM_InstructionSize(word);
        if (offset + size > m_length)
            return Outcome::Stop; // the interpreter refuses it
        const Outcome outcome = Execute(offset, word, stack);
        if (outcome != Outcome::Next)
            return outcome;
        for (int32_t target : m_successors)
            Reach(target, stack);
        Reach(offset + size, stack);
        return Outcome::Next;
    }

    const uint8_t* m_code;
    int32_t m_length;
    std::map<int32_t, Stack> m_states;
    struct
    {
        Stack stack;
        bool reached = false;
        bool differs = false;
    } m_end;
    std::vector<int32_t> m_pending;
    std::vector<int32_t> m_successors;
    std::string m_reason;
    std::string m_mismatch;
    int32_t m_pops = 0;
    std::vector<int32_t> m_computedWithTargets;
};

} // namespace

bool VM_StackShapeAt(const uint8_t* code, int32_t length, int32_t start, int32_t offset, VMStackShape* shape)
{
    Verifier verifier(code, length & ~3);
    if (verifier.Run(start).offset >= 0)
        return false;
    Stack cells;
    if (!verifier.ShapeAt(offset, &cells, &shape->inputs))
        return false;
    shape->types.clear();
    for (const Cell& cell : cells)
        shape->types.push_back(TypeCode(cell.type));
    return true;
}

VMVerifyResult VM_VerifyCode(const uint8_t* code, int32_t length, int32_t start)
{
    return Verifier(code, length & ~3).Run(start);
}

bool VM_CheckCode(CCode* code, VMFrame* frame)
{
    constexpr uint8_t kPassed = VM_CODE_CHECK_PASSED;
    constexpr uint8_t kFailed = 2;
    if (code->m_bytecodeChecked == kPassed)
        return true;
    const VMBuffer* buffer = code->m_pBytecode;
    const VMVerifyResult result =
        VM_VerifyCode(buffer->m_pCode, buffer->m_length, static_cast<int32_t>(code->m_scriptOrOwnerOffset));
    code->m_bytecodeChecked = result.offset < 0 ? kPassed : kFailed;
    if (result.offset < 0)
    {
        // Codes sharing the buffer from other entries add their own.
        std::vector<int32_t>& computed = code->m_pBytecode->m_computedWithTargets;
        computed.insert(computed.end(), result.computedWithTargets.begin(), result.computedWithTargets.end());
        std::sort(computed.begin(), computed.end());
        computed.erase(std::unique(computed.begin(), computed.end()), computed.end());
        return true;
    }
    VM_FatalError(frame, "Bytecode of %s fails its check at 0x%08x: %s", code->m_pName != nullptr ? code->m_pName : "<unknown>",
                  static_cast<uint32_t>(result.offset), result.reason.c_str());
    return false;
}
