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
#include <optional>
#include <vector>

namespace {

constexpr char kWith = 'E'; // the saved scope of a with block
constexpr uint32_t kNoOperandReference = 0xA0000000u;

// The check refuses code whose stack grows deeper than this: no compiled
// code comes near it, and it bounds what one instruction makes the check do.
constexpr int32_t kMaxDepth = 1 << 20;

// A cell of a stack state. States are lists from the top cell down, each
// cell naming the one under it, so that a state kept where paths meet
// shares its cells with the path that made it and a step copies nothing.
struct Cell
{
    int32_t below; // the cell under it, -1 at the bottom
    int32_t constant;
    char type; // 'd' 'f' 'i' 'l' 'b' 'v' 's' or kWith
    bool known; // the constant holds the int the cell has on every path
};

struct Stack
{
    int32_t top = -1;
    int32_t depth = 0;
};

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

// Where the paths from the entry may go, whatever their stacks: the
// instruction after a word (none after a branch, "ret" or "exit") and its
// branch target, -1 when it has none.
struct Flow
{
    bool next;
    int32_t target;
};

Flow FlowOf(uint32_t word, int32_t offset)
{
    const int32_t target = offset + VM_BranchDistance(word);
    switch (VM_Slot(word)) {
    case 22: return {false, target};
    case 23:
    case 24:
    case 26: return {true, target};
    case 27: return {true, ((word >> 16) & 0xff) != 0xF0 ? target : -1};
    case 28:
    case 29: return {false, -1};
    default: return {true, -1};
    }
}

class Verifier
{
public:
    Verifier(const uint8_t* code, int32_t length)
        : m_code(code), m_length(length), m_words(static_cast<size_t>(length / 4))
    {}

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
        if (offset < 0 || offset >= m_length || (offset & 3) != 0 || m_words[offset / 4].block < 0)
            return false;
        // The path from its block's entry, which every instruction on the way passed.
        const int32_t block = m_words[offset / 4].block;
        Stack stack = m_words[block / 4].state;
        for (int32_t at = block; at != offset;) {
            const uint32_t word = Word(m_code, at);
            m_successors.clear();
            Execute(at, word, stack);
            at += VM_InstructionSize(word);
        }
        *cells = stack;
        m_pops = 0;
        m_successors.clear();
        Execute(offset, Word(m_code, offset), stack);
        *inputs = m_pops;
        return true;
    }

    VMVerifyResult Run(int32_t start)
    {
        FindJoins(start);
        Reach(start, {});
        while (!m_pending.empty())
        {
            const int32_t offset = m_pending.back();
            m_pending.pop_back();
            if (const VMVerifyResult failed = Walk(offset); failed.offset >= 0)
                return failed;
        }
        VMVerifyResult passed;
        passed.computedWithTargets = m_computedWithTargets;
        std::sort(passed.computedWithTargets.begin(), passed.computedWithTargets.end());
        passed.keptStates = m_keptStates;
        passed.cells = static_cast<int64_t>(m_cells.size());
        return passed;
    }

    // The cells of a state from the bottom up.
    std::vector<int32_t> TypesOf(Stack stack) const
    {
        std::vector<int32_t> types(static_cast<size_t>(stack.depth));
        for (int32_t i = stack.depth - 1; i >= 0; --i, stack.top = m_cells[static_cast<size_t>(stack.top)].below)
            types[static_cast<size_t>(i)] = TypeCode(m_cells[static_cast<size_t>(stack.top)].type);
        return types;
    }

private:
    struct WordState
    {
        Stack state;        // at a join: the state kept for it
        int32_t block = -1; // the join whose path last reached the instruction, -1 when none did
        bool seen = false;  // the paths may reach it
        bool join = false;  // more than one place leads to it: its state is kept
        bool kept = false;  // a state is kept for it
    };

    bool InCode(int32_t offset) const { return offset >= 0 && offset < m_length && (offset & 3) == 0; }

    // Only where two places lead to an instruction (or a branch does) may
    // paths meet: the check keeps states there and follows straight code
    // with one state.
    void FindJoins(int32_t start)
    {
        std::vector<int32_t> pending;
        auto lead = [&](int32_t offset, bool branch) {
            if (!InCode(offset))
                return;
            WordState& word = m_words[static_cast<size_t>(offset / 4)];
            word.join = word.join || branch || word.seen;
            if (!word.seen)
                pending.push_back(offset);
            word.seen = true;
        };
        lead(start, true);
        while (!pending.empty()) {
            const int32_t offset = pending.back();
            pending.pop_back();
            const uint32_t word = Word(m_code, offset);
            const int32_t size = VM_InstructionSize(word);
            if (offset + size > m_length)
                continue;
            const Flow flow = FlowOf(word, offset);
            if (flow.target >= 0)
                lead(flow.target, true);
            if (flow.next)
                lead(offset + size, false);
        }
    }

    // Follows the path from a join until it stops or meets another join.
    VMVerifyResult Walk(int32_t block)
    {
        Stack stack = m_words[static_cast<size_t>(block / 4)].state;
        for (int32_t offset = block;;) {
            m_words[static_cast<size_t>(offset / 4)].block = block;
            m_successors.clear();
            int32_t next = -1;
            const Outcome outcome = Step(offset, stack, &next);
            if (outcome == Outcome::Failure || !m_mismatch.empty()) {
                VMVerifyResult failed;
                failed.offset = offset;
                failed.reason = outcome == Outcome::Failure ? m_reason : m_mismatch;
                return failed;
            }
            if (outcome != Outcome::Next)
                return {};
            offset = next;
        }
    }

    void Reach(int32_t offset, Stack stack)
    {
        if (offset == m_length)
        {
            ReachEnd(stack);
            return;
        }
        if (!InCode(offset))
            return; // the interpreter refuses the branch itself
        WordState& word = m_words[static_cast<size_t>(offset / 4)];
        if (!word.kept) {
            word.kept = true;
            word.state = stack;
            ++m_keptStates;
            m_pending.push_back(offset);
            return;
        }
        if (!SameTypes(word.state, stack)) {
            m_mismatch = "paths meet at 0x" + Hex(offset) + " with different stacks";
            return;
        }
        if (Forget(word.state, stack))
            m_pending.push_back(offset);
    }

    bool SameTypes(Stack a, Stack b) const
    {
        if (a.depth != b.depth)
            return false;
        for (; a.top != b.top; a.top = Under(a.top), b.top = Under(b.top))
            if (m_cells[static_cast<size_t>(a.top)].type != m_cells[static_cast<size_t>(b.top)].type)
                return false;
        return true;
    }

    // A constant that differs between the paths is known on neither: the
    // kept state loses it (the cells above it are made anew), and the join
    // is checked again without it.
    bool Forget(Stack& kept, Stack other)
    {
        m_scratch.clear();
        bool forgot = false;
        Stack shared = kept;
        for (; shared.top != other.top; shared.top = Under(shared.top), other.top = Under(other.top), --shared.depth) {
            Cell cell = m_cells[static_cast<size_t>(shared.top)];
            const Cell& theirs = m_cells[static_cast<size_t>(other.top)];
            if (cell.known && (!theirs.known || theirs.constant != cell.constant)) {
                cell.known = false;
                forgot = true;
            }
            m_scratch.push_back(cell);
        }
        if (!forgot)
            return false;
        kept = shared;
        PushAll(kept, m_scratch.rbegin(), m_scratch.rend());
        return true;
    }

    // Paths may run off the end with different stacks (the interpreter
    // releases what is left); only one shape there can be told.
    void ReachEnd(Stack stack)
    {
        if (!m_end.reached)
            m_end.stack = stack;
        else if (!SameTypes(m_end.stack, stack))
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

    int32_t Under(int32_t cell) const { return m_cells[static_cast<size_t>(cell)].below; }
    const Cell& Top(const Stack& stack) const { return m_cells[static_cast<size_t>(stack.top)]; }

    void PushCell(Stack& stack, char type, std::optional<int32_t> constant = std::nullopt)
    {
        m_cells.push_back({stack.top, constant.value_or(0), type, constant.has_value()});
        stack.top = static_cast<int32_t>(m_cells.size() - 1);
        ++stack.depth;
    }

    // Pushes copies of cells, given from the lowest up.
    template <typename It>
    void PushAll(Stack& stack, It first, It last)
    {
        for (; first != last; ++first) {
            m_cells.push_back(*first);
            m_cells.back().below = stack.top;
            stack.top = static_cast<int32_t>(m_cells.size() - 1);
            ++stack.depth;
        }
    }

    // Takes the top count cells off into the scratch list, the top one first.
    void TakeTop(Stack& stack, int32_t count)
    {
        m_scratch.clear();
        for (int32_t i = 0; i < count; ++i, stack.top = Under(stack.top), --stack.depth)
            m_scratch.push_back(Top(stack));
    }

    // Pops a cell the instruction reads as the type.
    bool Pop(Stack& stack, char claimed, std::optional<int32_t>* constant = nullptr)
    {
        if (stack.depth == 0) {
            m_reason = "the stack underflows";
            return false;
        }
        const Cell& top = Top(stack);
        if (!Compatible(top.type, claimed)) {
            m_reason = std::string("a ") + top.type + " cell is read as " + claimed;
            return false;
        }
        if (constant != nullptr)
            *constant = top.known ? std::optional<int32_t>(top.constant) : std::nullopt;
        stack.top = top.below;
        --stack.depth;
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
        PushCell(stack, result);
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
            PushCell(stack, 'v');
            return Outcome::Next;
        }
        if (type == VM_IMMEDIATE)
        {
            PushCell(stack, 'i', VM_Field(word));
            return Outcome::Next;
        }
        if (type > VM_DEBUG_STRING)
            return Outcome::Next;
        std::optional<int32_t> constant;
        if (type == VM_INT && operand)
            constant = static_cast<int32_t>(Word(m_code, offset + 4));
        PushCell(stack, TypeChar(type), constant);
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
        if (stack.depth == 0 || Top(stack).type == kWith || SizeOf(Top(stack).type) != size)
            return Fail("a reorder of part of a cell");
        int32_t bytes = 0;
        int32_t moved = 1;
        for (int32_t cell = Top(stack).below;
             bytes < below && moved < stack.depth && m_cells[static_cast<size_t>(cell)].type != kWith;
             cell = Under(cell), ++moved)
            bytes += SizeOf(m_cells[static_cast<size_t>(cell)].type);
        if (bytes != below)
            return Fail("a reorder of part of a cell");
        // The top cell goes under the others, which keep their order.
        TakeTop(stack, moved);
        PushAll(stack, m_scratch.begin(), m_scratch.begin() + 1);
        PushAll(stack, m_scratch.rbegin(), m_scratch.rend() - 1);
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
                PushCell(stack, 'b');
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
            const int32_t count = static_cast<int32_t>(word & 0x7fff) + 1;
            if (stack.depth < count)
                return Fail("the stack underflows");
            if (const char* misread = Misread(stack, count, type))
                return Fail(std::string("a ") + *misread + " cell is duplicated as " + type);
            Stack copied = stack;
            TakeTop(copied, count);
            PushAll(stack, m_scratch.rbegin(), m_scratch.rend());
            return Outcome::Next;
        }
        const int32_t top = static_cast<int32_t>(word & 0x7ff);
        const int32_t below = static_cast<int32_t>((word >> 11) & 0xf);
        if (stack.depth < top + below)
            return Fail("the stack underflows");
        if (const char* misread = Misread(stack, top + below, type))
            return Fail(std::string("a ") + *misread + " cell is moved as " + type);
        // The top cells go under the ones below them.
        TakeTop(stack, top + below);
        PushAll(stack, m_scratch.rbegin() + below, m_scratch.rend());
        PushAll(stack, m_scratch.rbegin(), m_scratch.rbegin() + below);
        return Outcome::Next;
    }

    Outcome Break(Stack& stack, uint32_t word)
    {
        switch (VM_Field(word))
        {
        case -1: return stack.depth > 0 && Compatible(Top(stack).type, 'i') ? Outcome::Next : Fail("no index to check");
        case -2:
        case -4:
            if (!Pop(stack, 'i') || !Pop(stack, 'v'))
                return Outcome::Failure;
            PushCell(stack, 'v');
            return Outcome::Next;
        case -3: return Pop(stack, 'i') && Pop(stack, 'v') && Pop(stack, 'v') ? Outcome::Next : Outcome::Failure;
        case -5: return Pop(stack, 'i') ? Outcome::Next : Outcome::Failure;
        case -6: PushCell(stack, 'b'); return Outcome::Next;
        case -10:
            if (stack.depth == 0 || !Compatible(Top(stack).type, 'v'))
                return Fail("no value to test");
            PushCell(stack, 'b');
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
        PushCell(stack, 'v');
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
        PushCell(stack, kWith);
        m_successors.push_back(offset + VM_BranchDistance(word));
        return Outcome::Next;
    }

    Outcome PopEnv(Stack& stack, uint32_t word, int32_t offset)
    {
        if (stack.depth == 0 || Top(stack).type != kWith)
            return Fail("popenv without the saved scope of its with block");
        if (((word >> 16) & 0xff) != 0xF0)
            Reach(offset + VM_BranchDistance(word), stack);
        stack.top = Top(stack).below;
        --stack.depth;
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
        case 3: PushCell(stack, 'v'); return Outcome::Next;
        case 4: PushCell(stack, 'i', VM_Field(word)); return Outcome::Next;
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
            PushCell(stack, to);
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
            PushCell(stack, result);
            return Outcome::Next;
        }
        case 21:
        {
            // Comparison kinds above 6 (greater) have script semantics.
            const bool script = ((word >> 8) & 15) > 6;
            if (const Outcome popped = PopOperands(stack, word, script); popped != Outcome::Next)
                return popped;
            PushCell(stack, 'b');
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
            if (VM_CellSize(VM_FirstType(word)) > 0 && stack.depth > 0 && !Pop(stack, TypeChar(VM_FirstType(word))))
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

    // The lowest of the top count cells that cannot be read as the type, null when none.
    const char* Misread(Stack stack, int32_t count, char type) const
    {
        const char* lowest = nullptr;
        for (int32_t i = 0; i < count; ++i, stack.top = Under(stack.top))
            if (!Compatible(Top(stack).type, type))
                lowest = &Top(stack).type;
        return lowest;
    }

    // Runs the instruction at offset on the state; Next when the path goes
    // on at *next, which only this path reaches.
    Outcome Step(int32_t offset, Stack& stack, int32_t* next)
    {
        const uint32_t word = Word(m_code, offset);
        const int32_t size = VM_InstructionSize(word);
        if (offset + size > m_length)
            return Outcome::Stop; // the interpreter refuses it
        const Outcome outcome = Execute(offset, word, stack);
        if (outcome != Outcome::Next)
            return outcome;
        if (stack.depth > kMaxDepth)
            return Fail("the stack grows past " + std::to_string(kMaxDepth) + " cells");
        for (int32_t target : m_successors)
            Reach(target, stack);
        *next = offset + size;
        if (*next < m_length && !m_words[static_cast<size_t>(*next / 4)].join)
            return Outcome::Next;
        Reach(*next, stack);
        return Outcome::Stop;
    }

    const uint8_t* m_code;
    int32_t m_length;
    std::vector<WordState> m_words; // one a code word
    std::vector<Cell> m_cells;      // the cells of every state, never freed while the check runs
    std::vector<Cell> m_scratch;
    int32_t m_keptStates = 0;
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
    shape->types = verifier.TypesOf(cells);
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
