/*
 * Executes the two-operand arithmetic, bitwise and shift instructions. Each handler passes its Op
 * to Binary, which hands the word to VM_ScriptBinary when its mode bits select a script operation
 * and otherwise runs Compute on the two stack cells. Compute reads and checks both operands, picks
 * Arithmetic, Remainder, Bitwise or Shift by Op, releases the cells and writes the result. Those
 * helpers share one convention: an empty optional means the pair of kinds is not supported and
 * Compute must raise the error, while a Malformed operand means that the operation has already
 * failed and nothing is to be pushed.
 */
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/SizeLimit.h"
#include "runtime/code/StringParse.h"
#include "runtime/code/TextFill.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/code/VM_Operand.h"
#include "runtime/code/VM_ScriptSemantics.h"
#include "runtime/code/VM_Stack.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace {

using K = VMOperandKind;

// The values index kTexts, so a new operation needs a row at the same position there.
enum class Op
{
    Add,
    Sub,
    Mul,
    Div,
    Rem,
    Mod,
    And,
    Or,
    Xor,
    Shl,
    Shr,
};

// The wording of one operation's errors.
struct OpText
{
    const char* name;       // "DoAdd"
    const char* right;      // prefix of the right operand's messages
    const char* left;       // prefix of the left operand's messages
    const char* malformed;  // the malformed-variable text after the prefix
    const char* execution;  // the pair-without-a-row error
};

// Rows stand in the order of Op: Op::Div is 3 and finds "DoDiv". The empty prefixes of DoMul make
// its messages start directly with the error text.
constexpr OpText kTexts[] = {
    {"DoAdd", "DoAdd :1: ", "DoAdd :2: ", "Malformed variable", "DoAdd :: Execution Error"},
    {"DoSub", "DoSub :1: ", "DoSub :2: ", "Malformed variable", "DoSub:: Execution Error"},
    {"DoMul", "", "", "Variable is malformed", "DoMul :: Execution Error"},
    {"DoDiv", "DoDiv :1: ", "DoDiv :2: ", "Malformed variable", "DoDiv :: Execution Error"},
    {"DoRem", "DoRem :1: ", "DoRem :2: ", "Malformed variable", "DoRem :: Execution Error"},
    {"DoMod", "DoMod :1: ", "DoMod :2: ", "Malformed variable", "DoMod :: Execution Error"},
    {"DoAnd", "DoAnd :1: ", "DoAnd :2: ", "Malformed variable", "DoAnd :: Execution Error"},
    {"DoOr", "DoOr :1: ", "DoOr :2: ", "Malformed variable", "DoOr :: Execution Error"},
    {"DoXor", "DoXor :1: ", "DoXor :2: ", "Malformed variable", "DoXor :: Execution Error"},
    {"DoShl", "DoShl :: ", "DoShl :2: ", "Malformed variable", "DoShl :: Execution Error"},
    {"DoShr", "DoShr :1: ", "DoShr :2: ", "Malformed variable", "DoShr :: Execution Error"},
};

// Add and Mul get their strings unparsed because Arithmetic joins, repeats or parses them itself,
// depending on the other operand. For the other operations CheckOperand turns strings into doubles
// first, so "12" Sub "5" is computed as 12.0 - 5.0.
bool KeepsStrings(Op op) { return op == Op::Add || op == Op::Mul; }

// A string operand of an operation that parses it becomes a double; a text
// that is no number is reported and then fatal.
bool ParseStringOperand(VMFrame* frame, const OpText& text, VMOperand& o)
{
    double d = 0;
    const char* s = RefString_Text(o.s);
    if (!String_ParseReal(s, &d))
    {
        ReportError("unable to convert string \"%s\" to float", s);
        VM_FatalError(frame, "%s :: Execution Engine - Cannot operate on string type", text.name);
        return false;
    }
    // Only the operand copy changes. The stack cell still holds the string, and Compute releases
    // it by the cell's type.
    o = {K::Double, d};
    return true;
}

// Variable kinds that no operation takes; false after raising the error.
bool CheckOperand(VMFrame* frame, Op op, const OpText& text, VMOperand& o, bool right)
{
    // Tells the two operands apart in the messages: for DoSub the right one gives "DoSub :1: " and
    // the left one "DoSub :2: ".
    const char* prefix = right ? text.right : text.left;
    switch (o.kind)
    {
    case K::Array:
        if (op == Op::Mul && !right)
            VM_FatalError(frame, "%s", text.malformed);
        else
            VM_FatalError(frame, "%sillegal array use", prefix);
        return false;
    case K::Pointer: VM_FatalError(frame, "%sillegal pointer use", prefix); return false;
    case K::Undefined: VM_FatalError(frame, "%sundefined value", prefix); return false;
    case K::Malformed:
    case K::Reference: VM_FatalError(frame, "%s%s", prefix, text.malformed); return false;
    case K::String: return KeepsStrings(op) || ParseStringOperand(frame, text, o);
    default: return true;
    }
}

// Bool is left out, so a bool operand in Arithmetic, Remainder or Shift leads to the execution
// error.
bool IsNumeric(K k) { return k == K::Double || k == K::Int || k == K::Long; }

// The result kind of a numeric pair: double wins, then int64, then int32.
K NumericKind(K a, K b)
{
    if (a == K::Double || b == K::Double)
        return K::Double;
    return (a == K::Long || b == K::Long) ? K::Long : K::Int;
}

VMOperand Integral(K kind, int64_t value)
{
    // Keeps a K::Int operand's 64-bit field equal to its sign-extended low 32 bits; 0x80000000 is
    // stored as -2147483648. Code that mixes int32 and int64 operands reads the field directly and
    // relies on this.
    return {kind, 0, kind == K::Int ? static_cast<int64_t>(static_cast<int32_t>(value)) : value};
}

int64_t ParseInt64(const char* s)
{
    // Text that does not parse is reported and counts as 0, so the addition goes on with the left
    // operand alone.
    int64_t value = 0;
    if (!String_ParseInt64(s, &value))
    {
        ReportError("unable to convert string \"%s\" to int64", s);
        return 0;
    }
    return value;
}

// A string longer than a string record holds, or than memory, is refused
// with the fatal error naming the operation and the sizes (null).
RefString* Concat(VMFrame* frame, const RefString* a, const RefString* b)
{
    const int64_t la = RefString_Length(a);
    const int64_t lb = RefString_Length(b);
    // The lengths are added as int64 and checked before anything is allocated, so the later cast
    // of the sum to int32 sees only an accepted length.
    if (!Size_Fits(la + lb, kLongestString, 1))
    {
        VM_FatalError(frame, "DoAdd :: strings of %lld and %lld bytes joined are too long", static_cast<long long>(la),
                      static_cast<long long>(lb));
        return nullptr;
    }
    auto* text = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(la) + lb + 1, __FILE__, __LINE__, false));
    std::memcpy(text, RefString_Text(a), static_cast<size_t>(la));
    std::memcpy(text + la, RefString_Text(b), static_cast<size_t>(lb));
    text[la + lb] = '\0';
    return RefString_Adopt(text, static_cast<int32_t>(la + lb));
}

RefString* Repeat(VMFrame* frame, const RefString* s, int64_t n)
{
    const int64_t length = RefString_Length(s);
    int64_t total = 0;
    // A count of zero or less skips this check and leaves total at 0, which gives an empty string.
    // For larger counts the overflow test comes first, because the size limit means nothing on a
    // wrapped product. Repeating "ab" 3 times gives a total of 6 and an allocation of 7 bytes.
    if (n > 0 && (__builtin_mul_overflow(length, n, &total) || !Size_Fits(total, kLongestString, 1)))
    {
        VM_FatalError(frame, "DoMul :: a string of %lld bytes repeated %lld times is too long",
                      static_cast<long long>(length), static_cast<long long>(n));
        return nullptr;
    }
    auto* text = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(total) + 1, __FILE__, __LINE__, false));
    if (!Text_FillRepeated(text, total, RefString_Text(s), length))
    {
        // A quit ended the block.
        MemoryManager::Free(text);
        return nullptr;
    }
    text[total] = '\0';
    return RefString_Adopt(text, static_cast<int32_t>(total));
}

// Wrapping int32 and int64 arithmetic.
int64_t Wrap(K kind, uint64_t value)
{
    // Callers compute in uint64_t, where overflow is defined, and cut the result down here. For
    // K::Int, 2147483647 + 1 is 0x80000000 and becomes -2147483648.
    return kind == K::Int ? static_cast<int32_t>(static_cast<uint32_t>(value)) : static_cast<int64_t>(value);
}

std::optional<VMOperand> Arithmetic(VMFrame* frame, Op op, const VMOperand& l, const VMOperand& r)
{
    if (l.kind == K::String || r.kind == K::String)
    {
        // Two strings are joined, left text first. A null from Concat means the fatal error is
        // already raised, so it turns into Malformed and not into an empty optional, which would
        // raise a second one.
        if (op == Op::Add && l.kind == K::String && r.kind == K::String)
        {
            RefString* joined = Concat(frame, l.s, r.s);
            return joined != nullptr ? VMOperand{K::String, 0, 0, joined} : VMOperand{K::Malformed};
        }
        if (op == Op::Add && r.kind == K::String && l.kind == K::Double)
        {
            double d = 0;
            if (!String_ParseReal(RefString_Text(r.s), &d))
                ReportError("unable to convert string \"%s\" to float", RefString_Text(r.s));
            // The parsed text loses its fraction before the addition: 1.5 + "2.7" gives 3.5.
            return VMOperand{K::Double, l.d + std::trunc(d)};
        }
        // The string is parsed as an integer and the result keeps the left operand's kind: int32 5
        // + "7" gives int32 12.
        if (op == Op::Add && r.kind == K::String && (l.kind == K::Int || l.kind == K::Long))
            return Integral(l.kind, Wrap(l.kind, static_cast<uint64_t>(l.l) + ParseInt64(RefString_Text(r.s))));
        // The count stands on the left and the text on the right: 3 * "ab" gives "ababab". An
        // int64 count is not accepted here and falls through to the execution error.
        if (op == Op::Mul && r.kind == K::String && (l.kind == K::Double || l.kind == K::Int))
        {
            const int64_t n = l.kind == K::Double ? Real_TruncToInt64(l.d) : l.l;
            RefString* repeated = Repeat(frame, r.s, n);
            return repeated != nullptr ? VMOperand{K::String, 0, 0, repeated} : VMOperand{K::Malformed};
        }
        // Other pairs with a string have no rule, among them a string on the left with a number on
        // the right.
        return std::nullopt;
    }
    if (!IsNumeric(l.kind) || !IsNumeric(r.kind))
        return std::nullopt;
    const K kind = NumericKind(l.kind, r.kind);
    if (kind == K::Double)
    {
        const double a = VM_AsDouble(l);
        const double b = VM_AsDouble(r);
        switch (op)
        {
        case Op::Add: return VMOperand{K::Double, a + b};
        case Op::Sub: return VMOperand{K::Double, a - b};
        case Op::Mul: return VMOperand{K::Double, a * b};
        // Only Div is left at this point. A zero divisor raises no error among doubles; the check
        // further down covers integer pairs only.
        default: return VMOperand{K::Double, a / b};
        }
    }
    // Unsigned copies let the sums, differences and products wrap without undefined signed
    // overflow.
    const auto a = static_cast<uint64_t>(l.l);
    const auto b = static_cast<uint64_t>(r.l);
    switch (op)
    {
    case Op::Add: return Integral(kind, Wrap(kind, a + b));
    case Op::Sub: return Integral(kind, Wrap(kind, a - b));
    case Op::Mul: return Integral(kind, Wrap(kind, a * b));
    default: break;
    }
    // From here on the operation is Div on two integers, where a zero divisor would be undefined.
    if (r.l == 0)
    {
        VM_FatalError(frame, "DoDiv :: Divide by zero");
        return VMOperand{K::Malformed};
    }
    // The one overflowing quotient wraps as the processor's would not.
    if (r.l == -1)
        return Integral(kind, Wrap(kind, 0 - a));
    // Integer pairs give an integer quotient cut toward zero: 7 / 2 is 3 and -7 / 2 is -3.
    return Integral(kind, kind == K::Int ? static_cast<int32_t>(l.l) / static_cast<int32_t>(r.l) : l.l / r.l);
}

// The divisor must not be zero, which Remainder checks first. Dividing by -1 negates in unsigned
// arithmetic, so the lowest int64 wraps to itself where a plain division would overflow.
int64_t TruncatingDivide(int64_t a, int64_t b) { return b == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(a)) : a / b; }

// Op::Mod gives the remainder, but Op::Rem gives the truncated quotient: 7 Mod 2 is 1 and 7 Rem 2
// is 3.
std::optional<VMOperand> Remainder(VMFrame* frame, Op op, const VMOperand& l, const VMOperand& r)
{
    if (!IsNumeric(l.kind) || !IsNumeric(r.kind))
        return std::nullopt;
    const bool doubles = l.kind == K::Double || r.kind == K::Double;
    const char* zero = op == Op::Rem ? "DoRem :: Divide by zero" : "DoMod :: Divide by zero";
    if (op == Op::Mod && doubles)
    {
        // A divisor this close to zero is refused as zero. Otherwise fmod keeps the sign of the
        // left operand: -7.5 Mod 2.0 is -1.5.
        if (std::fabs(VM_AsDouble(r)) < 1e-10)
        {
            VM_FatalError(frame, "%s", zero);
            return VMOperand{K::Malformed};
        }
        return VMOperand{K::Double, std::fmod(VM_AsDouble(l), VM_AsDouble(r))};
    }
    // A double divisor can reach this line only for Rem, which divides by whole numbers. One
    // between -1 and 1, such as 0.5, truncates to 0 and is refused like a zero.
    const bool zeroDivisor = r.kind == K::Double ? static_cast<int32_t>(std::fabs(r.d)) == 0 : r.l == 0;
    if (zeroDivisor)
    {
        VM_FatalError(frame, "%s", zero);
        return VMOperand{K::Malformed};
    }
    if (op == Op::Mod)
    {
        const K kind = NumericKind(l.kind, r.kind);
        // Both operands are integers here. A divisor of -1 always leaves 0 and is answered without
        // dividing, since the lowest value % -1 overflows. The sign follows the left operand: -7
        // Mod 3 is -1.
        return Integral(kind, r.l == -1 ? 0 : (kind == K::Int ? static_cast<int32_t>(l.l) % static_cast<int32_t>(r.l) : l.l % r.l));
    }
    if (l.kind == K::Int && r.kind == K::Double)
    {
        // The divisor loses its fraction before the division, not the quotient after it: 7 Rem 2.9
        // divides by 2 and gives 3.0.
        const auto divisor = static_cast<int32_t>(r.d);
        return VMOperand{K::Double, static_cast<double>(TruncatingDivide(static_cast<int32_t>(l.l), divisor))};
    }
    // The one pair with a double whose result is an int64: 9.8 Rem 2 gives 4.
    if (l.kind == K::Double && r.kind == K::Long)
        return Integral(K::Long, TruncatingDivide(static_cast<int64_t>(l.d), r.l));
    if (doubles)
        return VMOperand{K::Double, static_cast<double>(TruncatingDivide(VM_AsInt64(l), VM_AsInt64(r)))};
    const K kind = NumericKind(l.kind, r.kind);
    // For int32 operands Wrap matters only for -2147483648 Rem -1, whose quotient 2147483648 wraps
    // back to -2147483648.
    return Integral(kind, Wrap(kind, static_cast<uint64_t>(TruncatingDivide(l.l, r.l))));
}

// The operands are taken by value because a bool may be rewritten as an int below.
std::optional<VMOperand> Bitwise(Op op, VMOperand l, VMOperand r)
{
    auto combine = [op](uint64_t a, uint64_t b) {
        return op == Op::And ? a & b : op == Op::Or ? a | b : a ^ b;
    };
    // Two bools stay a bool. Each side is first reduced to 0 or 1, so differing nonzero encodings
    // of true combine alike.
    if (l.kind == K::Bool && r.kind == K::Bool)
        return VMOperand{K::Bool, 0, static_cast<int64_t>(combine(l.l != 0, r.l != 0))};
    // A bool against a double counts as 0 or 1 (not for exclusive or).
    if (op != Op::Xor && (l.kind == K::Bool) != (r.kind == K::Bool) && (l.kind == K::Double || r.kind == K::Double))
    {
        VMOperand& b = l.kind == K::Bool ? l : r;
        // The rewritten operand passes the numeric check, and the pair then counts as int32 with
        // double: true And 3.0 is 1 & 3, returned as 1.0. A bool against an int32 or int64 is not
        // rewritten and ends in the execution error.
        b = {K::Int, 0, b.l != 0 ? 1 : 0};
    }
    if (!IsNumeric(l.kind) || !IsNumeric(r.kind))
        return std::nullopt;
    const K kind = NumericKind(l.kind, r.kind);
    // All kinds are combined as 64 bits. An int32 arrives sign-extended, so -1 And an int64 255
    // gives 255.
    const auto bits = combine(static_cast<uint64_t>(VM_AsInt64(l)), static_cast<uint64_t>(VM_AsInt64(r)));
    if (kind == K::Double)
        return VMOperand{K::Double, static_cast<double>(static_cast<int64_t>(bits))};
    return Integral(kind, Wrap(kind, bits));
}

std::optional<VMOperand> Shift(Op op, const VMOperand& l, const VMOperand& r, bool clearSign)
{
    if (!IsNumeric(l.kind) || !IsNumeric(r.kind))
        return std::nullopt;
    const int64_t count = VM_AsInt64(r);
    // int32 left operands shift as 32 bits except against an int64 count.
    if (l.kind == K::Int && r.kind != K::Long)
    {
        const auto a = static_cast<int32_t>(l.l);
        // The mask keeps the count within 0 to 31, as a larger or negative count would be
        // undefined: 33 shifts by 1, and -1 shifts by 31.
        const int n = static_cast<int>(count & 31);
        auto bits = static_cast<uint32_t>(op == Op::Shl ? static_cast<int32_t>(static_cast<uint32_t>(a) << n) : a >> n);
        // Clears just the top bit after an arithmetic shift: -8 shifted by 2 is -2, which becomes
        // 0x7FFFFFFE.
        if (op == Op::Shr && clearSign)
            bits &= 0x7fffffffu;
        // With a double count a right shift reads the 32 bits as unsigned and a left shift as
        // signed. Without clearSign, -8 Shr 1.0 has the bits 0xFFFFFFFC and gives 4294967292.0,
        // while an int32 count gives -4.
        if (r.kind == K::Double)
            return VMOperand{K::Double, op == Op::Shr ? static_cast<double>(bits) : static_cast<double>(static_cast<int32_t>(bits))};
        return Integral(K::Int, static_cast<int32_t>(bits));
    }
    // An int32 gets here only with an int64 count. That changes the result: 1 Shl 40 is
    // 1099511627776 with an int64 count, but 256 with an int32 count, where 40 & 31 is 8.
    const int64_t a = VM_AsInt64(l);
    const int n = static_cast<int>(count & 63);
    auto bits = static_cast<uint64_t>(op == Op::Shl ? static_cast<int64_t>(static_cast<uint64_t>(a) << n) : a >> n);
    if (op == Op::Shr && clearSign)
        bits &= 0x7fffffffffffffffull;
    if (l.kind == K::Double || r.kind == K::Double)
        return VMOperand{K::Double, op == Op::Shr ? static_cast<double>(bits) : static_cast<double>(static_cast<int64_t>(bits))};
    return Integral(K::Long, static_cast<int64_t>(bits));
}

// One two-operand instruction: the right operand on top (first type), the
// left below it (second type); the result replaces both.
// The script-semantics operation the word's mode bits select, if any.
std::optional<VMScriptOp> ScriptMode(Op op, uint32_t word)
{
    // Bits 8 to 11 hold the mode. Add knows two modes, Sub, Mul, Div and Mod only mode 1, and the
    // bitwise and shift operations take any nonzero mode. An empty result sends the word to the
    // classic path.
    const uint32_t mode = (word >> 8) & 15;
    switch (op)
    {
    case Op::Add:
        if (mode == 1 || mode == 2)
            return mode == 1 ? VMScriptOp::Add : VMScriptOp::AddNumbers;
        return std::nullopt;
    case Op::Sub: return mode == 1 ? std::optional(VMScriptOp::Sub) : std::nullopt;
    case Op::Mul: return mode == 1 ? std::optional(VMScriptOp::Mul) : std::nullopt;
    case Op::Div: return mode == 1 ? std::optional(VMScriptOp::Div) : std::nullopt;
    case Op::Mod: return mode == 1 ? std::optional(VMScriptOp::Mod) : std::nullopt;
    case Op::Rem: return std::nullopt;
    case Op::And: return mode != 0 ? std::optional(VMScriptOp::And) : std::nullopt;
    case Op::Or: return mode != 0 ? std::optional(VMScriptOp::Or) : std::nullopt;
    case Op::Xor: return mode != 0 ? std::optional(VMScriptOp::Xor) : std::nullopt;
    case Op::Shl: return mode != 0 ? std::optional(VMScriptOp::Shl) : std::nullopt;
    case Op::Shr: return mode != 0 ? std::optional(VMScriptOp::Shr) : std::nullopt;
    }
    return std::nullopt;
}

// The classic mode on the operand cells at sp.
uint8_t* Compute(Op op, uint32_t word, uint8_t* sp, VMFrame* frame, int32_t rightType, int32_t leftType)
{
    const OpText& text = kTexts[static_cast<int>(op)];
    const int32_t rightSize = VM_CellSize(rightType);
    const int32_t leftSize = VM_CellSize(leftType);
    uint8_t* rightCell = sp;
    // The stack grows downward, so the operand pushed first, the left one, lies at the higher
    // address.
    uint8_t* leftCell = sp + rightSize;
    VMOperand r = VM_ReadOperand(rightType, rightCell);
    VMOperand l = VM_ReadOperand(leftType, leftCell);
    std::optional<VMOperand> result;
    // The right operand is checked first, and a failure skips the left one, so a single error is
    // raised. The result then stays empty.
    if (CheckOperand(frame, op, text, r, true) && CheckOperand(frame, op, text, l, false))
    {
        switch (op)
        {
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div: result = Arithmetic(frame, op, l, r); break;
        case Op::Rem:
        case Op::Mod: result = Remainder(frame, op, l, r); break;
        case Op::And:
        case Op::Or:
        case Op::Xor: result = Bitwise(op, l, r); break;
        default: result = Shift(op, l, r, (word & 0x8000) != 0); break;
        }
        // Stands inside the checked branch, so an empty result here can only mean an unsupported
        // pair and not an operand that was already reported.
        if (!result)
            VM_FatalError(frame, "%s", text.execution);
    }
    // The operands are consumed also when the operation fails.
    VM_ReleaseCell(rightType, rightCell);
    // Releasing has to wait until the operation is done, since joining and repeating read their
    // text from strings these cells hold. It also has to come before the result is written over
    // the same space.
    VM_ReleaseCell(leftType, leftCell);
    sp += rightSize + leftSize;
    // A failed operation pushes nothing, and the stack is left just past both operands.
    if (!result || result->kind == K::Malformed)
        return sp;
    return VM_WriteResult(sp, *result, rightType == VM_VAR || leftType == VM_VAR);
}

uint8_t* Binary(Op op, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    // Mode bits that select no script operation, such as any mode on Rem, fall through to the
    // classic path.
    if ((word & 0xf00) != 0)
        if (const std::optional<VMScriptOp> script = ScriptMode(op, word))
            return VM_ScriptBinary(*script, word, sp, frame);
    const OpText& text = kTexts[static_cast<int>(op)];
    const int32_t rightType = VM_FirstType(word);
    const int32_t leftType = VM_SecondType(word);
    const int32_t rightSize = VM_CellSize(rightType);
    const int32_t leftSize = VM_CellSize(leftType);
    // A type without a cell size cannot be an operand; it is refused before the stack is touched.
    if (rightSize == 0 || leftSize == 0)
    {
        VM_FatalError(frame, "%s", text.execution);
        return sp;
    }
    // Both cells are read and released together, so the check covers their combined size.
    if (!VM_CanPop(frame, sp, rightSize + leftSize))
        return sp;
    return VM_WithInputs(rightType, sp, leftType, sp + rightSize, [&] {
        return Compute(op, word, sp, frame, rightType, leftType);
    });
}

} // namespace

// These handlers differ only in the Op they pass on. Both inputs come from the stack, so the
// inline operand is ignored.
VM_HANDLER(DoAdd) { static_cast<void>(operand); return Binary(Op::Add, word, sp, frame); }
VM_HANDLER(DoSub) { static_cast<void>(operand); return Binary(Op::Sub, word, sp, frame); }
VM_HANDLER(DoMul) { static_cast<void>(operand); return Binary(Op::Mul, word, sp, frame); }
VM_HANDLER(DoDiv) { static_cast<void>(operand); return Binary(Op::Div, word, sp, frame); }
VM_HANDLER(DoRem) { static_cast<void>(operand); return Binary(Op::Rem, word, sp, frame); }
VM_HANDLER(DoMod) { static_cast<void>(operand); return Binary(Op::Mod, word, sp, frame); }
VM_HANDLER(DoAnd) { static_cast<void>(operand); return Binary(Op::And, word, sp, frame); }
VM_HANDLER(DoOr) { static_cast<void>(operand); return Binary(Op::Or, word, sp, frame); }
VM_HANDLER(DoXor) { static_cast<void>(operand); return Binary(Op::Xor, word, sp, frame); }
VM_HANDLER(DoShl) { static_cast<void>(operand); return Binary(Op::Shl, word, sp, frame); }
VM_HANDLER(DoShr) { static_cast<void>(operand); return Binary(Op::Shr, word, sp, frame); }
