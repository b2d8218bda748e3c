// The prepared loop's fast paths and fused runs of instructions give what
// the generic handlers give (the loop with debugger decodes every word and
// runs only those), for plain numbers and for every operand they hand on;
// locals are found once per call level and made on the first write.
#include "tests/runtime/BytecodeBlock.h"

#include "runtime/code/CScriptRef.h"
#include "runtime/code/CurrentArguments.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "base/support/Common.h"
#include "runtime/debug/Debug_PauseState.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The result of a block (kind and text) and whether it raised an error.
struct Outcome
{
    std::string value;
    bool failed;
    bool operator==(const Outcome& other) const { return value == other.value && failed == other.failed; }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << o.value << (o.failed ? " (failed)" : "");
}

std::string Describe(const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    const std::string text = std::to_string(kind) + ":";
    switch (kind)
    {
    case VALUE_REAL:
    case VALUE_BOOL: return text + (std::isnan(value->real) ? "nan" : std::to_string(value->real));
    case VALUE_INT32: return text + std::to_string(value->v32);
    case VALUE_INT64: return text + std::to_string(value->v64);
    case VALUE_STRING: return text + RValue_GetStringText(value);
    default: return text;
    }
}

int32_t s_probeSawLocals = -1;

// Whether the running block has a locals object.
void LocalsProbe(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    s_probeSawLocals = g_pCurrentVMFrame->pLocals != nullptr ? 1 : 0;
    RValue_FromReal(&result, 0);
}

// A new array [0, 2] without an owner.
void NewUnownedArray(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RefDynamicArrayOfRValue* array = Array_New();
    array->GrowTo(1);
    RValue_FromReal(array->ElementAt(1), 2);
    result.kind = VALUE_ARRAY;
    result.pArray = array;
}

int32_t s_disposeCalls = 0;

void CountDispose(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ++s_disposeCalls;
    RValue_FromReal(&result, 0);
}

class VMFastPaths : public BytecodeTest
{
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        AddBuiltinOnce("vm_test_locals_probe", LocalsProbe, 0);
        g_ErrorsSilenced = 1;
    }

    void TearDown() override
    {
        Debug_Link = nullptr;
        BytecodeTest::TearDown();
    }

    static Outcome Run(const std::string& listing, bool underDebugger, std::vector<RValue> args = {},
                       ZqObjectBase* self = nullptr)
    {
        static int link = 0;
        Debug_Link = underDebugger ? &link : nullptr;
        g_ErrorRaised = 0;
        BytecodeBlock block(listing, static_cast<int32_t>(args.size()));
        RValue result = block.Run(std::move(args), self);
        Debug_Link = nullptr;
        Outcome outcome{Describe(&result), g_ErrorRaised != 0};
        RValue_Destroy(&result);
        return outcome;
    }

    // Runs each listing with the arguments (7, 9) through both loops: the
    // same outcome, and where a value is expected, that value without an error.
    template <typename Cases>
    static void ExpectOutcomes(const Cases& cases)
    {
        RValue seven{};
        RValue_FromReal(&seven, 7);
        RValue nine{};
        RValue_FromReal(&nine, 9);
        for (const auto& [listing, expected] : cases) {
            const Outcome fast = Run(listing, false, {seven, nine});
            EXPECT_EQ(fast, Run(listing, true, {seven, nine})) << listing;
            if (!expected.empty()) {
                EXPECT_EQ(fast.value, expected) << listing;
                EXPECT_FALSE(fast.failed) << listing;
            }
        }
    }

    BytecodeScripts m_scripts;
};

// A local struct "s" {a: 7} and an empty local array "a".
const std::string kContainers = "push.d 7\nconv.d.v\npush.s \"a\"\nconv.s.v\ncall.i @@NewObject@@ #2\n"
                                "pop.v.v $s$ #-7\ncall.i @@NewTSLArray@@ #0\npop.v.v $a$ #-7\n";

// A local array "g" = [[1, "t", []], 5] and an index pair (i, j) into it.
std::string Grid(const std::string& i, const std::string& j)
{
    return "push.d 5\nconv.d.v\ncall.i @@NewTSLArray@@ #0\npush.s \"t\"\nconv.s.v\npush.d 1\nconv.d.v\n"
           "call.i @@NewTSLArray@@ #3\ncall.i @@NewTSLArray@@ #2\npop.v.v $g$ #-7\n"
           "push.d " +
           i + "\npop.v.d $i$ #-7\npush.d " + j + "\npop.v.d $j$ #-7\n";
}

// g[i][j] of Grid as a script reads it.
const std::string kGridRead = "push.l.v $i$\nconv.v.i\npush.v $g$[] #-7\npush.l.v $j$\nconv.v.i\npushaf\nret.v";

// s := s + g[i][j] of Grid (s starting at 1), s returned.
const std::string kAddGrid = "push.d 1\npop.v.d $s$ #-7\npush.l.v $s$\npush.l.v $i$\nconv.v.i\npush.v $g$[] #-7\n"
                             "push.l.v $j$\nconv.v.i\npushaf\nadd.v.v\npop.v.v $s$ #-7\npush.l.v $s$\nret.v";
// t := 2 + a[0] of kContainers' array a, t returned.
const std::string kAddElement = "push.d 2\npop.v.d $n$ #-7\npush.d 0\npop.v.d $k$ #-7\npush.l.v $n$\n"
                                "push.l.v $k$\nconv.v.i\npush.v $a$[] #-7\nadd.v.v\npop.v.v $t$ #-7\n"
                                "push.l.v $t$\nret.v";
// s := s + i * 0.5, s returned.
const std::string kAddHalf = "push.l.v $s$\npush.l.v $i$\npush.d 0.5\nmul.d.v\nadd.v.v\npop.v.v $s$ #-7\n"
                             "push.l.v $s$\nret.v";
// a[i] := x, a[i] returned.
const std::string kStoreElement = "push.l.v $x$\npush.l.v $i$\nconv.v.i\npop.v.v $a$[] #-7\npush.l.v $i$\n"
                                  "conv.v.i\npush.v $a$[] #-7\nret.v";

// Branches to a result of 1 or 2.
const std::string kChoice = "push.d 1\nconv.d.v\nret.v\nno:\npush.d 2\nconv.d.v\nret.v";

TEST_F(VMFastPaths, GiveTheOutcomeOfTheGenericHandlers)
{
    const std::string listings[] = {
        // Real locals through fused arithmetic and a store.
        "push.d 3\npop.v.d $a$ #-7\npush.d 4\npop.v.d $b$ #-7\npush.l.v $a$\npush.l.v $b$\nmul.v.v\n"
        "pop.v.v $c$ #-7\npush.l.v $c$\npush.d 2.5\nsub.d.v\nret.v",
        // An int64 local and a string local against constants.
        "push.l 5\nconv.l.v\npop.v.v $a$ #-7\npush.l.v $a$\npush.i.i 2\nadd.i.v\nret.v",
        "push.s \"3\"\npop.v.s $a$ #-7\npush.l.v $a$\npush.d 1\nadd.d.v\nret.v",
        "push.s \"ab\"\npop.v.s $a$ #-7\npush.d 3\nconv.d.v\npush.l.v $a$\nmul.v.v\nret.v",
        // NaN and the epsilon in comparisons that branch.
        "push.d 0\npush.d 0\ndiv.d.d\nconv.d.v\npop.v.v $a$ #-7\npush.l.v $a$\npush.d 1\nset.d.v lt\nbf no\n" + kChoice,
        "push.d 0\npush.d 0\ndiv.d.d\nconv.d.v\npop.v.v $a$ #-7\npush.l.v $a$\npush.l.v $a$\nset.v.v eq\nbf no\n" +
            kChoice,
        "push.d 0.1\npush.d 0.2\nadd.d.d\nconv.d.v\npop.v.v $a$ #-7\npush.l.v $a$\npush.d 0.3\nset.d.v eq\nbf no\n" +
            kChoice,
        "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\nset.v.v gt\nbt yes\npush.d 0\nconv.d.v\nret.v\nyes:\n" + kChoice,
        // A local never set; a string local overwritten by a number.
        "push.l.v $a$\nret.v",
        "push.v $a$ #-7\nret.v",
        "push.s \"x\"\npop.v.s $a$ #-7\npush.d 1\nconv.d.v\npop.v.v $a$ #-7\npush.l.v $a$\nret.v",
        // Members of a struct local; one it does not have.
        kContainers + "push.l.v $s$\npush.v $a$ #-9\npush.i.i 1\nadd.i.v\npush.l.v $s$\npop.v.v $a$ #-9\n"
                      "push.l.v $s$\npush.v $a$ #-9\nret.v",
        kContainers + "push.l.v $s$\npush.v $zz$ #-9\nret.v",
        kContainers + "push.l.v $s$\npush.v $a$ #-9\npush.d 2\nsub.d.v\npush.l.v $s$\npop.v.v $a$ #-9\n"
                      "push.l.v $s$\npush.v $a$ #-9\nret.v",
        kContainers + "push.l.v $s$\npush.v $zz$ #-9\npush.i.i 1\nadd.i.v\npush.l.v $s$\npop.v.v $zz$ #-9\nret.v",
        kContainers + "push.s \"t\"\nconv.s.v\npush.l.v $s$\npop.v.v $a$ #-9\npush.l.v $s$\npush.v $a$ #-9\n"
                      "push.d 2\nmul.d.v\npush.l.v $s$\npop.v.v $a$ #-9\nret.v",
        kContainers + "push.s \"t\"\nconv.s.v\npush.l.v $s$\npop.v.v $a$ #-9\npush.v $s$ #-7\npush.v $a$ #-9\nret.v",
        // Elements of a local array: past the end, back, out of range.
        kContainers + "push.d 5\nconv.d.v\npush.i.i 3\npop.v.v $a$[] #-7\npush.i.i 3\npush.v $a$[] #-7\n"
                      "push.i.i 1\npush.v $a$[] #-7\nadd.v.v\nret.v",
        kContainers + "push.i.i 9\npush.v $a$[] #-7\nret.v",
        kContainers + "push.d 5\nconv.d.v\npush.i.i -1\npop.v.v $a$[] #-7\npush.i.i 0\npush.v $a$[] #-7\nret.v",
        // Arguments past those given; conversions of other kinds.
        "push.v $argument3$ #-15\nret.v",
        "push.s \"12\"\nconv.s.v\nconv.v.i\nconv.i.v\nret.v",
        "push.d -2.7\nconv.d.v\nconv.v.i\nconv.i.v\nret.v",
        // Elements of arrays of arrays: numbers, strings, arrays, indexes
        // out of range, a row that is no array; an element of an array on
        // the stack alone.
        Grid("0", "0") + kGridRead,
        Grid("0", "1") + kGridRead,
        Grid("0", "1.5") + kGridRead,
        Grid("0", "2") + kGridRead,
        Grid("0", "3") + kGridRead,
        Grid("0", "-1") + kGridRead,
        Grid("1", "0") + kGridRead,
        Grid("2", "0") + kGridRead,
        Grid("0", "0") + "push.i.i 0\npush.v $g$[] #-7\npush.i.i 1\npushaf\nret.v",
        // Discarded values of each kind.
        Grid("0", "0") + "push.l.v $g$\npopz.v\npush.s \"x\"\nconv.s.v\npopz.v\npush.l.v $i$\nret.v",
        // A local with an element, a grid cell or an arithmetic on locals,
        // stored: numbers, a string either side, a missing element.
        Grid("0", "0") + kAddGrid,
        Grid("0", "1") + kAddGrid,
        Grid("0", "5") + kAddGrid,
        Grid("0", "0") + "push.s \"u\"\npop.v.s $s$ #-7\n" + kAddGrid.substr(kAddGrid.find("push.l.v $s$")),
        kContainers + "push.d 4\nconv.d.v\npush.i.i 0\npop.v.v $a$[] #-7\n" + kAddElement,
        kContainers + "push.s \"q\"\nconv.s.v\npush.i.i 0\npop.v.v $a$[] #-7\n" + kAddElement,
        kContainers + kAddElement,
        "push.d 3\npop.v.d $i$ #-7\npush.d 1\npop.v.d $s$ #-7\n" + kAddHalf,
        "push.s \"3\"\npop.v.s $i$ #-7\npush.d 1\npop.v.d $s$ #-7\n" + kAddHalf,
        "push.d 3\npop.v.d $i$ #-7\npush.s \"1\"\npop.v.s $s$ #-7\n" + kAddHalf,
        "push.d 3\npop.v.d $i$ #-7\npush.d 8\npop.v.d $s$ #-7\npush.l.v $s$\npush.l.v $i$\npush.l.v $i$\n"
        "sub.v.v\ndiv.v.v\npop.v.v $t$ #-7\npush.l.v $t$\nret.v",
        // A local stored into an element: a number, a string, an index past
        // the end and below it, an array that is no local array.
        kContainers + "push.d 4\npop.v.d $x$ #-7\npush.d 2\npop.v.d $i$ #-7\n" + kStoreElement,
        kContainers + "push.s \"w\"\npop.v.s $x$ #-7\npush.d 0\npop.v.d $i$ #-7\n" + kStoreElement,
        kContainers + "push.d 4\npop.v.d $x$ #-7\npush.d -1\npop.v.d $i$ #-7\n" + kStoreElement,
        kContainers + "push.d 4\npop.v.d $x$ #-7\npush.d 1\npop.v.d $a$ #-7\npush.d 0\npop.v.d $i$ #-7\n" +
            kStoreElement,
        // A number stored over a string element.
        kContainers +
            "push.s \"q\"\nconv.s.v\npush.i.i 0\npop.v.v $a$[] #-7\npush.d 4\npop.v.d $x$ #-7\n"
            "push.d 0\npop.v.d $i$ #-7\n" +
            kStoreElement,
        // A counted loop whose body ends in an increment and a jump back; an
        // increment of a string.
        "push.d 0\npop.v.d $i$ #-7\nloop:\npush.l.v $i$\npush.d 5\nset.d.v lt\nbf done\n"
        "push.l.v $i$\npush.i.i 1\nadd.i.v\npop.v.v $i$ #-7\nb loop\ndone:\npush.l.v $i$\nret.v",
        "push.s \"a\"\npop.v.s $i$ #-7\npush.l.v $i$\npush.s \"b\"\nadd.s.v\npop.v.v $i$ #-7\nb done\n"
        "push.d 9\nconv.d.v\nret.v\ndone:\npush.l.v $i$\nret.v",
    };
    for (const std::string& listing : listings)
        EXPECT_EQ(Run(listing, false), Run(listing, true)) << listing;
}

// Loops whose body ends in a step of the counter and a jump back to a test
// of it against a constant, as a for loop compiles: counting up and down,
// the epsilon at the bound, a counter that turns NaN or is no real, a test
// of another local.
std::string Loop(const std::string& start, const std::string& test, const std::string& step)
{
    return "push.d 0\npop.v.d $c$ #-7\n" + start + "pop.v.v $i$ #-7\nloop:\npush.l.v $i$\n" + test +
           "\npush.l.v $c$\npush.i.i 1\nadd.i.v\npop.v.v $c$ #-7\npush.l.v $c$\npush.d 50\nset.d.v gt\nbt done\n"
           "push.l.v $i$\n" +
           step +
           "\npop.v.v $i$ #-7\nb loop\ndone:\npush.l.v $i$\npush.l.v $c$\n"
           "push.d 1000\nmul.d.v\nadd.v.v\nret.v";
}

TEST_F(VMFastPaths, LoopStepsGiveTheOutcomeOfTheGenericHandlers)
{
    const std::string real = "push.d 0\nconv.d.v\n";
    const std::string listings[] = {
        Loop(real, "push.d 5\nset.d.v lt\nbf done", "push.i.i 1\nadd.i.v"),
        Loop(real, "push.d 5\nset.d.v ge\nbt done", "push.d 1\nadd.d.v"),
        Loop("push.d 9\nconv.d.v\n", "push.d 2\nset.d.v gt\nbf done", "push.d 3\nsub.d.v"),
        Loop("push.d 1\nconv.d.v\n", "push.d 100\nset.d.v le\nbf done", "push.d 2\nmul.d.v"),
        Loop("push.d 64\nconv.d.v\n", "push.d 1\nset.d.v ne\nbf done", "push.d 2\ndiv.d.v"),
        Loop("push.d 1\nconv.d.v\n", "push.d 8\nset.d.v eq\nbt done", "push.d 1\nadd.d.v"),
        // Ten steps of 0.1 meet 1 within the epsilon.
        Loop(real, "push.d 1\nset.d.v lt\nbf done", "push.d 0.1\nadd.d.v"),
        Loop(real, "push.d 1\nset.d.v eq\nbt done", "push.d 0.1\nadd.d.v"),
        Loop("push.i.i 0\nconv.i.v\n", "push.d 5\nset.d.v lt\nbf done", "push.i.i 1\nadd.i.v"),
        Loop("push.s \"4\"\nconv.s.v\n", "push.d 5\nset.d.v lt\nbf done", "push.i.i 1\nadd.i.v"),
        Loop(real, "push.d 5\nset.d.v lt\nbf done", "push.s \"x\"\nadd.s.v"),
    };
    for (const std::string& listing : listings)
        EXPECT_EQ(Run(listing, false), Run(listing, true)) << listing;
    // -inf times 0 is NaN, which no comparison holds for: the count of
    // rounds tells.
    for (const char* test : {"push.d 5\nset.d.v lt\nbf done", "push.d 5\nset.d.v ne\nbf done"}) {
        std::string listing = Loop("push.d -1e308\npush.d 10\nmul.d.d\nconv.d.v\n", test, "push.d 0\nmul.d.v");
        listing.replace(listing.rfind("push.l.v $i$"), std::string::npos, "push.l.v $c$\nret.v");
        EXPECT_EQ(Run(listing, false), Run(listing, true)) << listing;
    }
    // The step stores into another local than the head tests.
    std::string other = Loop(real, "push.d 5\nset.d.v lt\nbf done", "push.i.i 1\nadd.i.v");
    other.replace(other.rfind("pop.v.v $i$ #-7\nb loop"), 15, "pop.v.v $j$ #-7");
    EXPECT_EQ(Run(other, false), Run(other, true)) << other;
}

// Stores into and reads of the elements of a local array follow the
// arrays' owner rule as the handlers do: a shared array that another owns
// is copied on its first write, its owner writes it in place, and an array
// without an owner becomes the running self's, read or written. The locals
// are stored or read once first, so that the fused runs find their cells on
// the first pass (a copy of the array would give it an owner).
TEST_F(VMFastPaths, ElementStoresAndReadsFollowTheArraysOwnerRule)
{
    const auto locals = [](const std::string& array) {
        return array + "pop.v.v $a$ #-7\npush.d 5\npop.v.d $x$ #-7\npush.d 1\npop.v.d $i$ #-7\n"
                       "push.l.v $x$\npopz.v\npush.l.v $i$\npopz.v\n";
    };
    const std::string given = locals("push.v $argument0$ #-15\n");
    const std::string store = given + kStoreElement;
    const std::string read = given + "push.l.v $i$\nconv.v.i\npush.v $a$[] #-7\nret.v";
    ZqObjectBase owner(0, VALUE_UNSET);
    ZqObjectBase other(0, VALUE_UNSET);
    struct Case
    {
        const std::string* listing;
        ZqObjectBase* arrayOwner;
        ZqObjectBase* self;
        const char* result;
        double elementAfter; // the given array's a[1] after the run
        ZqObjectBase* ownerAfter;
    };
    const Case cases[] = {
        {&store, &owner, &other, "0:5.000000", 2, &owner},  {&store, &owner, &owner, "0:5.000000", 5, &owner},
        {&store, nullptr, &other, "0:5.000000", 5, &other}, {&read, nullptr, &other, "0:2.000000", 2, &other},
        {&read, &owner, &other, "0:2.000000", 2, &owner},
    };
    for (const Case& c : cases) {
        for (const bool underDebugger : {false, true}) {
            RefDynamicArrayOfRValue* array = Array_New();
            array->GrowTo(1);
            RValue_FromReal(array->ElementAt(1), 2);
            array->m_pOwner = c.arrayOwner;
            // The argument's reference; the test keeps the array's first.
            array->IncRef();
            RValue value{};
            value.kind = VALUE_ARRAY;
            value.pArray = array;
            const std::string where = std::string(underDebugger ? "with debugger: " : "fast: ") + *c.listing;
            EXPECT_EQ(Run(*c.listing, underDebugger, {value}, c.self), (Outcome{c.result, false})) << where;
            EXPECT_EQ(array->ElementAt(1)->real, c.elementAfter) << where;
            EXPECT_EQ(array->m_pOwner, c.ownerAfter) << where;
            array->DecRef();
        }
    }
    // An array that a builtin made, held by the local alone, written.
    AddBuiltinOnce("vm_test_new_array", NewUnownedArray, 0);
    const std::string made = locals("call.i vm_test_new_array #0\n") +
                             "push.l.v $x$\npush.l.v $i$\nconv.v.i\npop.v.v $a$[] #-7\npush.l.v $a$\nret.v";
    static int link = 0;
    for (const bool underDebugger : {false, true}) {
        Debug_Link = underDebugger ? &link : nullptr;
        BytecodeBlock block(made);
        RValue result = block.Run({}, &other);
        Debug_Link = nullptr;
        ASSERT_EQ(RValue_GetKind(&result), VALUE_ARRAY);
        EXPECT_EQ(result.pArray->m_pOwner, &other) << (underDebugger ? "with debugger" : "fast");
        EXPECT_EQ(result.pArray->ElementAt(1)->real, 5);
        RValue_Destroy(&result);
    }
}

// Both branches of a loop's step count towards the window pump, as each
// branch instruction does in the loop with debugger. The loop's body is its
// step alone (while (i < n) i += 1), which runs as long as it counts.
TEST_F(VMFastPaths, LoopStepsCountBothBranchesForThePump)
{
    const std::string listing = "push.d 0\npop.v.d $i$ #-7\nloop:\npush.l.v $i$\npush.d 300000\nset.d.v lt\n"
                                "bf done\npush.l.v $i$\npush.i.i 1\nadd.i.v\npop.v.v $i$ #-7\nb loop\ndone:\n"
                                "push.l.v $i$\nret.v";
    for (const bool underDebugger : {false, true}) {
        g_VMBranchCount = 0;
        EXPECT_EQ(Run(listing, underDebugger).value, "0:300000.000000");
        EXPECT_EQ(g_VMBranchCount, 2u * 300000u + 1u) << (underDebugger ? "with debugger" : "fast");
    }
}

// A map key is found by its text whatever made the string: a literal, a
// concatenation, a record freed and its memory used again for another text.
// Each record keeps its text's hash after the first lookup.
TEST_F(VMFastPaths, MapKeysMadeByConcatenationFindTheLiteralsEntry)
{
    AddBuiltinOnce("ds_map_create", ds_map_create, 0);
    AddBuiltinOnce("ds_map_add", ds_map_add, 3);
    AddBuiltinOnce("ds_map_find_value", ds_map_find_value, 2);
    AddBuiltinOnce("ds_map_destroy", ds_map_destroy, 1);
    const std::string make = "call.i ds_map_create #0\npop.v.v $m$ #-7\n"
                             "push.d 7\nconv.d.v\npush.s \"key12\"\nconv.s.v\npush.l.v $m$\ncall.i ds_map_add #3\n"
                             "popz.v\n";
    const std::string find = "push.l.v $k$\npush.l.v $m$\ncall.i ds_map_find_value #2\n";
    const std::string end = "push.l.v $m$\ncall.i ds_map_destroy #1\npopz.v\nret.v";
    const std::string listings[] = {
        // "key12" by concatenation, looked up twice (the second time by its kept hash).
        make + "push.s \"key\"\nconv.s.v\npush.s \"12\"\nconv.s.v\nadd.v.v\npop.v.v $k$ #-7\n" + find + find +
            "add.v.v\n" + end,
        // A text looked up, freed, and another text made in its place.
        make + "push.s \"key\"\nconv.s.v\npush.s \"1\"\nconv.s.v\nadd.v.v\npop.v.v $k$ #-7\n" + find +
            "popz.v\npush.d 0\npop.v.d $k$ #-7\npush.s \"key1\"\nconv.s.v\npush.s \"2\"\nconv.s.v\nadd.v.v\n"
            "pop.v.v $k$ #-7\n" +
            find + end,
    };
    for (const bool underDebugger : {false, true}) {
        EXPECT_EQ(Run(listings[0], underDebugger).value, "0:14.000000");
        EXPECT_EQ(Run(listings[1], underDebugger).value, "0:7.000000");
    }
    RValue concatenated;
    RValue_InitString(&concatenated, "key12");
    EXPECT_EQ(RefString_Hash(concatenated.pRefString), Crc32_String("key12"));
    EXPECT_EQ(concatenated.pRefString->m_hash, Crc32_String("key12"));
    EXPECT_EQ(RefString_Hash(nullptr), 0xFFFFFFFFu);
    RValue_Destroy(&concatenated);
}

RValue ObjectValue(ZqObjectBase* object)
{
    RValue value{};
    value.kind = VALUE_OBJECT;
    value.pObj = object;
    return value;
}

// Members of self, and methods called as members of a struct local: script
// methods bound or not, a native one, a script number, a value that is no
// function.
TEST_F(VMFastPaths, SelfMembersAndMethodCallsGiveTheOutcomeOfTheGenericHandlers)
{
    // Script 0, the method: self.x += argument0, returning self.x.
    m_scripts.Add({{"push.v $x$ #-1\npush.v $argument0$ #-15\nadd.v.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v", 1}});
    ZqObjectBase* self = VM_NewLocals();
    ZqObjectBase* bound = VM_NewLocals();
    auto* script = new CScriptRef();
    script->m_pScriptRecord = m_scripts.Script(0);
    auto* boundScript = new CScriptRef();
    boundScript->m_pScriptRecord = m_scripts.Script(0);
    boundScript->BindSelf(bound);
    CScriptRef* native = JS_NewBuiltinFunction(CountDispose, 0, false);
    RValue number{};
    RValue_FromReal(&number, 100000);
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;

    // s := {x: 7, m: argument0}; s.m(5) twice; s.x + self.x.
    const std::string calls = "push.v $argument0$ #-15\npush.s \"m\"\nconv.s.v\npush.d 7\nconv.d.v\npush.s \"x\"\n"
                              "conv.s.v\ncall.i @@NewObject@@ #4\npop.v.v $s$ #-7\n"
                              "push.d 5\nconv.d.v\npush.l.v $s$\npush.l.v $s$\npush.v $m$ #-9\ncall.v #1\npopz.v\n"
                              "push.d 5\nconv.d.v\npush.l.v $s$\npush.l.v $s$\npush.v $m$ #-9\ncall.v #1\npopz.v\n"
                              "push.l.v $s$\npush.v $x$ #-9\npush.v $x$ #-1\nadd.v.v\nret.v";
    // The same with the argument a local k that the listing sets first.
    const auto withLocal = [&](const std::string& k) {
        std::string listing = k + calls;
        const std::string constant = "push.d 5\nconv.d.v\n";
        for (size_t at = 0; (at = listing.find(constant + "push.l.v $s$", at)) != std::string::npos; ++at)
            listing.replace(at, constant.size(), "push.l.v $k$\n");
        return listing;
    };
    const std::pair<std::string, RValue> cases[] = {
        {calls, ObjectValue(script)},
        {calls, ObjectValue(boundScript)},
        {calls, ObjectValue(native)},
        {calls, number},
        {calls, undefined},
        {"push.v $zz$ #-1\nret.v", undefined},
        {"push.s \"q\"\nconv.s.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v", undefined},
        {"push.d 1\nconv.d.v\npush.v $x$ #-1\nadd.v.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v", undefined},
        // Updates of a member in place: a number, a string, another member
        // stored, one self does not have.
        {"push.v $x$ #-1\npush.d 1.5\nsub.d.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v", undefined},
        {"push.s \"q\"\nconv.s.v\npop.v.v $x$ #-1\npush.s \"r\"\npop.v.s $r$ #-7\n"
         "push.v $x$ #-1\npush.l.v $r$\nadd.v.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v",
         undefined},
        {"push.v $x$ #-1\npush.v $argument0$ #-15\nmul.v.v\npop.v.v $y$ #-1\npush.v $y$ #-1\nret.v", number},
        {"push.v $zz$ #-1\npush.d 1\nadd.d.v\npop.v.v $zz$ #-1\nret.v", undefined},
        // A local argument: a number, a string, an array, one never set.
        {withLocal("push.d 5\npop.v.d $k$ #-7\n"), ObjectValue(script)},
        {withLocal("push.s \"q\"\npop.v.s $k$ #-7\n"), ObjectValue(boundScript)},
        {withLocal("call.i @@NewTSLArray@@ #0\npop.v.v $k$ #-7\n"), ObjectValue(script)},
        {withLocal(""), ObjectValue(script)},
    };
    std::vector<Outcome> outcomes;
    for (const auto& [listing, argument] : cases) {
        Outcome loops[2];
        for (const bool underDebugger : {false, true}) {
            self->SetMemberReal("x", 2, 7);
            bound->SetMemberReal("x", 100, 7);
            loops[underDebugger ? 1 : 0] = Run(listing, underDebugger, {argument}, self);
        }
        EXPECT_EQ(loops[0], loops[1]) << listing;
        outcomes.push_back(loops[0]);
    }
    EXPECT_EQ(outcomes[0].value, "0:19.000000") << "s.x 17, self.x 2";
    EXPECT_EQ(outcomes[1].value, "0:9.000000") << "the bound struct takes the additions";
    EXPECT_TRUE(outcomes[4].failed) << "undefined is no function";
    EXPECT_EQ(outcomes[8].value, "0:0.500000");
    EXPECT_EQ(outcomes[9].value, "1:qr");
    EXPECT_EQ(outcomes[12].value, outcomes[0].value);
    // The structs made hold the methods: the collector frees them all.
}

TEST_F(VMFastPaths, EachCallLevelKeepsItsOwnLocals)
{
    // Script 0: f(n) = n * 10 + f(n - 1) with its own local x, f(0) calling
    // script 1, whose 300 locals need more room for the rows of cells.
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "push.d " + std::to_string(i) + "\npop.v.d $m" + std::to_string(i) + "$ #-7\n";
    many += "push.l.v $m299$\nret.v";
    m_scripts.Add({{"push.v $argument0$ #-15\npush.d 10\nmul.d.v\npop.v.v $x$ #-7\n"
                 "push.v $argument0$ #-15\npush.d 0\nset.d.v le\nbt last\n"
                 "push.v $argument0$ #-15\npush.d 1\nsub.d.v\ncall.i 100000 #1\npush.l.v $x$\nadd.v.v\nret.v\n"
                 "last:\ncall.i 100001 #0\npush.l.v $x$\nadd.v.v\nret.v",
                 1},
                {many, 0}});
    for (const bool underDebugger : {false, true})
        EXPECT_EQ(Run("push.d 40\nconv.d.v\ncall.i 100000 #1\nret.v", underDebugger).value,
                  "0:" + std::to_string(10.0 * 40 * 41 / 2 + 299));
}

// Scripts that return a sum of their arguments or a constant, called with
// numbers, strings and too few arguments, and a sum that names the argument
// just past those it has (the caller's number 100 lies there).
TEST_F(VMFastPaths, ReturnsOfSumsAndConstantsGiveTheOutcomeOfTheGenericHandlers)
{
    m_scripts.Add({{"push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2},
                   {"push.d 2.5\nconv.d.v\nret.v", 0},
                   {"push.i.i 7\nconv.i.v\nret.v", 0},
                   {"push.v $argument2$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2}});
    const std::pair<std::string, std::string> cases[] = {
        {"push.d 2\nconv.d.v\npush.d 3\nconv.d.v\ncall.i 100000 #2\nret.v", "0:5.000000"},
        {"push.s \"b\"\nconv.s.v\npush.s \"a\"\nconv.s.v\ncall.i 100000 #2\nret.v", "1:ab"},
        {"push.d 3\nconv.d.v\ncall.i 100000 #1\nret.v", ""},
        {"call.i 100001 #0\ncall.i 100002 #0\nadd.v.v\nret.v", "0:9.500000"},
        {"push.d 100\nconv.d.v\npush.d 2\nconv.d.v\npush.d 3\nconv.d.v\ncall.i 100003 #2\nadd.v.v\nret.v", ""},
    };
    for (const auto& [listing, expected] : cases) {
        const Outcome fast = Run(listing, false);
        EXPECT_EQ(fast, Run(listing, true)) << listing;
        if (!expected.empty()) {
            EXPECT_EQ(fast.value, expected) << listing;
        }
    }
}

// argument_count as the builtin variables read it.
void ArgumentCountProbe(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, g_CurrentArguments.count);
}

// Calls into scripts with and without locals of their own (those without
// open no row of local cells), with fewer arguments than declared: the
// caller's locals, arguments and argument count are its own again after
// each return.
TEST_F(VMFastPaths, CallsGiveTheCallerBackItsLocalsAndArguments)
{
    AddBuiltinOnce("vm_test_argument_count", ArgumentCountProbe, 0);
    m_scripts.Add({
        // 100000: a + b, naming no local.
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2},
        // 100001: t := a * 2, t returned.
        {"push.v $argument0$ #-15\npush.d 2\nmul.d.v\npop.v.v $t$ #-7\npush.l.v $t$\nret.v", 1},
        // 100002: three declared, argument2 and the argument count returned.
        {"push.v $argument2$ #-15\nret.v", 3},
        {"call.i vm_test_argument_count #0\nret.v", 3},
        // 100004: x := 5; 100000(x, 1) + x, then the argument count.
        {"push.d 5\npop.v.d $x$ #-7\npush.d 1\nconv.d.v\npush.l.v $x$\ncall.i 100000 #2\npush.l.v $x$\n"
         "add.v.v\ncall.i vm_test_argument_count #0\npush.d 100\nmul.d.v\nadd.v.v\nret.v",
         0},
    });
    const std::string x3 = "push.d 3\npop.v.d $x$ #-7\n";
    const std::pair<std::string, std::string> cases[] = {
        {x3 + "push.d 4\nconv.d.v\npush.l.v $x$\ncall.i 100000 #2\npush.l.v $x$\nadd.v.v\nret.v", "0:10.000000"},
        {x3 + "call.i 100004 #0\npush.l.v $x$\nadd.v.v\npush.l.v $x$\ncall.i 100001 #1\nadd.v.v\npush.l.v $x$\n"
              "add.v.v\nret.v",
         "0:23.000000"},
        {"push.d 1\nconv.d.v\ncall.i 100002 #1\nret.v", ""},
        {"push.d 1\nconv.d.v\ncall.i 100003 #1\nret.v", ""},
        {"push.d 1\nconv.d.v\ncall.i 100003 #1\npopz.v\ncall.i vm_test_argument_count #0\nret.v", "0:2.000000"},
        {"push.d 1\nconv.d.v\npush.d 2\nconv.d.v\ncall.i 100000 #2\npush.v $argument1$ #-15\nadd.v.v\nret.v",
         "0:12.000000"},
    };
    ExpectOutcomes(cases);
}

// The deepest script call level that vm_test_depth_probe saw.
int32_t s_deepestCall = 0;

void DepthProbe(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    s_deepestCall = std::max(s_deepestCall, VM_CallDepth());
    RValue_FromReal(&result, 0);
}

// Calls of scripts whose result the caller stores into a local or drops at
// once (the return hands it over without the stack while the value and the
// local allow), with their arguments pushed from locals: numbers, strings,
// structs, a local that holds an array, fewer arguments than declared.
TEST_F(VMFastPaths, ResultsStoredOrDroppedAtTheReturnGiveTheOutcomeOfTheGenericHandlers)
{
    AddBuiltinOnce("vm_test_argument_count", ArgumentCountProbe, 0);
    m_scripts.Add({
        // 100000: a + b.
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2},
        // 100001: argument0 as it is.
        {"push.v $argument0$ #-15\nret.v", 1},
        // 100002: three declared, the argument count returned.
        {"call.i vm_test_argument_count #0\nret.v", 3},
    });
    const std::string numbers = "push.d 2\npop.v.d $a$ #-7\npush.d 3\npop.v.d $b$ #-7\n";
    const std::string texts = "push.s \"x\"\npop.v.s $a$ #-7\npush.s \"y\"\npop.v.s $b$ #-7\n"
                              "push.s \"old\"\npop.v.s $x$ #-7\n";
    const std::string sum = "push.l.v $a$\npush.l.v $b$\ncall.i 100000 #2\n";
    const std::pair<std::string, std::string> cases[] = {
        {numbers + sum + "pop.v.v $x$ #-7\npush.l.v $x$\nret.v", "0:5.000000"},
        // Argument 0 is the last pushed: b + a, over the string x held.
        {texts + sum + "pop.v.v $x$ #-7\npush.l.v $x$\nret.v", "1:yx"},
        {texts + sum + "popz.v\n" + sum + "popz.v\npush.l.v $x$\nret.v", "1:old"},
        // A local that holds an array takes the result through the handler.
        {numbers + "call.i @@NewTSLArray@@ #0\npop.v.v $x$ #-7\n" + sum + "pop.v.v $x$ #-7\npush.l.v $x$\nret.v",
         "0:5.000000"},
        // Struct results and struct arguments.
        {kContainers + "push.l.v $s$\ncall.i 100001 #1\npopz.v\npush.l.v $s$\npush.v $a$ #-9\nret.v", "0:7.000000"},
        {kContainers + "push.l.v $s$\npush.l.v $s$\ncall.i 100001 #2\npop.v.v $t$ #-7\npush.l.v $t$\n"
                       "push.v $a$ #-9\nret.v",
         "0:7.000000"},
        // Too few arguments: the callee sees the count it declares.
        {numbers + "push.l.v $a$\ncall.i 100002 #1\npop.v.v $x$ #-7\npush.l.v $x$\nret.v", "0:3.000000"},
        {numbers + sum + "pop.v.v $x$ #-7\ncall.i vm_test_argument_count #0\nret.v", "0:2.000000"},
    };
    ExpectOutcomes(cases);
    // A string result dropped or stored gives its reference back, and so
    // does an array that the storing local held.
    RValue text;
    RValue_InitString(&text, "held");
    RValue array{};
    array.kind = VALUE_ARRAY;
    array.pArray = Array_New();
    const std::string pass = "push.v $argument0$ #-15\ncall.i 100001 #1\n";
    for (const bool underDebugger : {false, true}) {
        Run(pass + "popz.v\n" + pass + "pop.v.v $x$ #-7\n" + pass +
                "pop.v.v $x$ #-7\npush.v $argument1$ #-15\npop.v.v $x$ #-7\n" + pass +
                "pop.v.v $x$ #-7\npush.d 0\nconv.d.v\nret.v",
            underDebugger, {text, array});
        EXPECT_EQ(text.pRefString->m_refCount, 1) << underDebugger;
        EXPECT_EQ(array.pArray->m_refCount, 1) << underDebugger;
    }
    RValue_Destroy(&text);
    RValue_Destroy(&array);
}

// A return takes the short way only when nothing on it needs a call: every
// kind of result and argument, a callee that leaves values on its stack,
// then each way the caller goes on (a store into a local found or not yet
// found, over a number or a string; a drop; any other instruction), through
// both the fused call of two locals and the single call.
TEST_F(VMFastPaths, ReturnsOfEveryKindGiveTheOutcomeOfTheGenericHandlers)
{
    m_scripts.Add({
        // 100000: argument0 (the last pushed) as it is; 100001: the same,
        // two values left on the callee's stack; 100002: argument1.
        {"push.v $argument0$ #-15\nret.v", 2},
        {"push.d 8\nconv.d.v\npush.d 9\nconv.d.v\npush.v $argument0$ #-15\nret.v", 2},
        {"push.v $argument1$ #-15\nret.v", 2},
        // 100003: one declared, argument0 returned.
        {"push.v $argument0$ #-15\nret.v", 1},
        // 100004: a number, whatever the arguments; 100005: their sum (a
        // number only when both are).
        {"push.d 6\nconv.d.v\nret.v", 2},
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2},
    });
    const std::string values[] = {
        "push.d 4\npop.v.d $a$ #-7\n",
        "push.l 5\nconv.l.v\npop.v.v $a$ #-7\n",
        "push.s \"w\"\npop.v.s $a$ #-7\n",
        kContainers + "push.l.v $s$\npop.v.v $a$ #-7\n",
        "call.i @@NewTSLArray@@ #0\npop.v.v $a$ #-7\n",
    };
    const std::string pair = "push.d 1\npop.v.d $b$ #-7\npush.l.v $b$\npush.l.v $a$\n";
    const std::string calls[] = {
        pair + "call.i 100000 #2\n",        pair + "call.i 100001 #2\n", pair + "call.i 100002 #2\n",
        "push.l.v $a$\ncall.i 100003 #1\n", pair + "call.i 100004 #2\n", pair + "call.i 100005 #2\n",
    };
    const std::string thens[] = {
        "push.d 3\npop.v.d $x$ #-7\n@pop.v.v $x$ #-7\npush.l.v $x$\nret.v",
        "push.s \"old\"\npop.v.s $x$ #-7\n@pop.v.v $x$ #-7\npush.l.v $x$\nret.v",
        "@pop.v.v $y$ #-7\npush.l.v $y$\nret.v",
        "@popz.v\npush.l.v $a$\nret.v",
        "@push.l.v $a$\npop.v.v $z$ #-7\npush.l.v $z$\nret.v",
    };
    std::vector<std::pair<std::string, std::string>> cases;
    for (const std::string& value : values)
        for (const std::string& call : calls)
            for (const std::string& then : thens) {
                const size_t at = then.find('@');
                cases.emplace_back(value + then.substr(0, at) + call + then.substr(at + 1), "");
            }
    ExpectOutcomes(cases);
}

// The caller goes on at the instruction after its call however that one
// continues: the end of the code, a branch, another call, a loop that makes
// the call again, and a callee that makes calls of its own.
TEST_F(VMFastPaths, ReturnsGoOnAfterTheirCall)
{
    m_scripts.Add({
        // 100000: a + b; 100001: 100000(a, b) + 100000(b, b); 100002: a > b.
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2},
        {"push.v $argument1$ #-15\npush.v $argument1$ #-15\ncall.i 100000 #2\npush.v $argument1$ #-15\n"
         "push.v $argument0$ #-15\ncall.i 100000 #2\nadd.v.v\nret.v",
         2},
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nset.v.v gt\nconv.b.v\nret.v", 2},
    });
    const std::string pair = "push.d 2\npop.v.d $a$ #-7\npush.d 3\npop.v.d $b$ #-7\npush.l.v $b$\npush.l.v $a$\n";
    const std::pair<std::string, std::string> cases[] = {
        {pair + "call.i 100000 #2", ""},
        {pair + "call.i 100000 #2\npush.l.v $a$\npush.l.v $b$\ncall.i 100000 #2\nadd.v.v\nret.v", "0:10.000000"},
        {pair + "call.i 100001 #2\npop.v.v $x$ #-7\npush.l.v $x$\nret.v", "0:11.000000"},
        {pair + "call.i 100002 #2\nconv.v.b\nbf no\n" + kChoice, "0:2.000000"},
        {"push.d 3\npop.v.d $a$ #-7\npush.d 2\npop.v.d $b$ #-7\npush.l.v $b$\npush.l.v $a$\n"
         "call.i 100002 #2\nconv.v.b\nbf no\n" +
             kChoice,
         "0:1.000000"},
        // s := 100000(s, k) for k below 4.
        {"push.d 0\npop.v.d $s$ #-7\npush.d 0\npop.v.d $k$ #-7\nloop:\npush.l.v $k$\npush.d 4\nset.d.v lt\n"
         "bf done\npush.l.v $k$\npush.l.v $s$\ncall.i 100000 #2\npop.v.v $s$ #-7\npush.l.v $k$\npush.i.i 1\n"
         "add.i.v\npop.v.v $k$ #-7\nb loop\ndone:\npush.l.v $s$\nret.v",
         "0:6.000000"},
    };
    ExpectOutcomes(cases);
}

// Calls and returns of the fast loop leave the frame's position to their
// records: wherever the loop or a handler takes the position up after one
// (an instruction run by its handler, an exit, an error, a jump in either
// code, the end of the code right after the call), the run goes on where
// it should.
TEST_F(VMFastPaths, CallsAndReturnsLeaveThePositionRightForWhatFollows)
{
    m_scripts.Add({
        // 100000: a + b; 100001: exits; 100002: 1 when a > 0, else 2, by
        // a branch; 100003: calls a script that does not exist; 100004:
        // a handler's instruction first, then argument0.
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nadd.v.v\nret.v", 2},
        {"exit.i", 2},
        {"push.v $argument0$ #-15\npush.d 0\nset.d.v gt\nbf no\n" + kChoice, 2},
        {"call.i 100090 #0\nret.v", 2},
        {"push.s \"c\"\nconv.s.v\npopz.v\npush.v $argument0$ #-15\nret.v", 2},
    });
    const std::string pair = "push.d 2\npop.v.d $a$ #-7\npush.d 3\npop.v.d $b$ #-7\npush.l.v $b$\npush.l.v $a$\n";
    const std::string sum = pair + "call.i 100000 #2\npop.v.v $x$ #-7\n";
    const std::pair<std::string, std::string> cases[] = {
        {sum + "exit.i", ""},
        {sum + "push.l.v $x$\npopz.v\nexit.i", ""},
        {sum + "push.s \"p\"\nconv.s.v\npopz.v\npush.l.v $x$\nret.v", "0:5.000000"},
        {sum + "push.l.v $x$\npush.d 5\nset.d.v eq\nbf no\n" + kChoice, "0:1.000000"},
        {pair + "call.i 100001 #2\npopz.v\npush.l.v $a$\nret.v", "0:2.000000"},
        {pair + "call.i 100001 #2", ""},
        {pair + "call.i 100002 #2", ""},
        {pair + "call.i 100002 #2\npop.v.v $x$ #-7\npush.l.v $x$\npush.l.v $x$\ncall.i 100002 #2\nret.v", "0:1.000000"},
        {pair + "call.i 100003 #2\npopz.v\npush.l.v $a$\nret.v", ""},
        {pair + "call.i 100004 #2\npop.v.v $x$ #-7\npush.l.v $x$\nret.v", "0:2.000000"},
        // s := 100000(s, k) for k below 4, then the loop exits the block.
        {"push.d 0\npop.v.d $s$ #-7\npush.d 0\npop.v.d $k$ #-7\nloop:\npush.l.v $k$\npush.d 4\nset.d.v lt\n"
         "bf done\npush.l.v $k$\npush.l.v $s$\ncall.i 100000 #2\npop.v.v $s$ #-7\npush.l.v $k$\npush.i.i 1\n"
         "add.i.v\npop.v.v $k$ #-7\nb loop\ndone:\nexit.i",
         ""},
    };
    ExpectOutcomes(cases);
}

// Script calls stop at the call depth limit however deep the stack could
// still grow.
TEST_F(VMFastPaths, EndlessRecursionStopsAtTheCallDepthLimit)
{
    AddBuiltinOnce("vm_test_depth_probe", DepthProbe, 0);
    m_scripts.Add({{"call.i vm_test_depth_probe #0\npopz.v\ncall.i 100000 #0\nret.v", 0}});
    s_deepestCall = 0;
    const Outcome outcome = Run("call.i 100000 #0\nret.v", false);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(s_deepestCall, VM_CALL_DEPTH_LIMIT);
    ZqObjectBase_FreeAllPools();
}

// One call site of o.m(5) runs with the method the member holds at each
// pass: a method rebound to another struct between passes, and structs
// freed and made again at the same address with other members.
TEST_F(VMFastPaths, MethodCallsFollowWhatTheMemberHoldsAtEachCall)
{
    // 100000: self.x += argument0; 100001: self.x *= argument0; both return self.x.
    m_scripts.Add({{"push.v $x$ #-1\npush.v $argument0$ #-15\nadd.v.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v", 1},
                   {"push.v $x$ #-1\npush.v $argument0$ #-15\nmul.v.v\npop.v.v $x$ #-1\npush.v $x$ #-1\nret.v", 1}});
    const auto method = [&](int32_t script, ZqObjectBase* bound) {
        auto* made = new CScriptRef();
        made->m_pScriptRecord = m_scripts.Script(script);
        return bound != nullptr ? made->CopyBoundTo(bound) : made;
    };
    const std::string call = "push.d 5\nconv.d.v\npush.l.v $s$\npush.l.v $s$\npush.v $m$ #-9\ncall.v #1\n";
    // s := {x: 7, m: argument0}; twice: s.m(5), then s.m := argument1; s.x + self.x.
    const std::string rebinding =
        "push.v $argument0$ #-15\npush.s \"m\"\nconv.s.v\npush.d 7\nconv.d.v\npush.s \"x\"\nconv.s.v\n"
        "call.i @@NewObject@@ #4\npop.v.v $s$ #-7\npush.d 0\npop.v.d $k$ #-7\n"
        "loop:\npush.l.v $k$\npush.d 2\nset.d.v lt\nbf done\n" +
        call +
        "popz.v\npush.v $argument1$ #-15\npush.l.v $s$\npop.v.v $m$ #-9\n"
        "push.l.v $k$\npush.i.i 1\nadd.i.v\npop.v.v $k$ #-7\nb loop\n"
        "done:\npush.l.v $s$\npush.v $x$ #-9\npush.v $x$ #-1\nadd.v.v\nret.v";
    ZqObjectBase* bound = VM_NewLocals();
    Outcome loops[2];
    for (const bool underDebugger : {false, true}) {
        bound->SetMemberReal("x", 100, 7);
        RValue unbound{};
        unbound.kind = VALUE_OBJECT;
        unbound.pObj = method(0, nullptr);
        loops[underDebugger ? 1 : 0] = Run(rebinding, underDebugger, {unbound, ObjectValue(method(0, bound))}, bound);
    }
    EXPECT_EQ(loops[0], loops[1]);
    EXPECT_EQ(loops[0].value, "0:117.000000") << "s.x 7 + 5, then the bound struct's 100 + 5";

    // The same block run on a struct, that struct released, then on one made
    // in its place (the thread keeps released locals objects for reuse).
    BytecodeBlock block("push.v $argument0$ #-15\npop.v.v $s$ #-7\n" + call + "ret.v", 1);
    for (const bool underDebugger : {false, true}) {
        static int link = 0;
        Debug_Link = underDebugger ? &link : nullptr;
        for (int32_t script : {0, 1}) {
            ZqObjectBase* object = VM_NewLocals();
            object->SetMemberReal("x", 10.0 * (script + 1), 7);
            RValue function = ObjectValue(method(script, nullptr));
            object->SetMemberValue("m", &function, 7);
            RValue result = block.Run({ObjectValue(object)});
            EXPECT_EQ(Describe(&result), script == 0 ? "0:15.000000" : "0:100.000000") << underDebugger;
            RValue_Destroy(&result);
            VM_ReleaseLocals(object);
        }
        Debug_Link = nullptr;
    }
}

// o.m(2) through the fused member call, for methods that the call must
// prepare: bound arguments go first, and a bound scope or code that keeps
// its locals gets its locals object at the call.
TEST_F(VMFastPaths, MemberMethodCallsKeepBoundArgumentsScopesAndKeptLocals)
{
    // 100000: argument0 * 10 + argument1 (declaring one, as many as the
    // call passes); 100001: whether its locals exist.
    m_scripts.Add({{"push.v $argument0$ #-15\npush.d 10\nmul.d.v\npush.v $argument1$ #-15\nadd.v.v\nret.v", 1},
                   {"call.i vm_test_locals_probe #0\nret.v", 0}});
    // Twice, the second call finding the callee prepared and checked.
    const std::string once = "push.d 2\nconv.d.v\npush.l.v $s$\npush.l.v $s$\npush.v $m$ #-9\ncall.v #1\n";
    const std::string call = "push.v $argument0$ #-15\npop.v.v $s$ #-7\n" + once + once + "add.v.v\nret.v";
    ZqObjectBase* object = VM_NewLocals();
    const auto runWith = [&](CScriptRef* method, bool underDebugger) {
        RValue function = ObjectValue(method);
        object->SetMemberValue("m", &function, 7);
        s_probeSawLocals = -1;
        return Run(call, underDebugger, {ObjectValue(object)});
    };
    // Bound to the struct, with "[[BoundArgs]]" holding (1).
    auto* bound = new CScriptRef();
    bound->m_pScriptRecord = m_scripts.Script(0);
    bound->BindSelf(object);
    ZqObjectBase* boundArgs = VM_NewLocals();
    ZqObjectBase* elements = ZqObjectBase_Allocate(1, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue_FromReal(elements->GetMemberSlot(0), 1);
    RValue link = ObjectValue(elements);
    RValue_Assign(boundArgs->GetMemberSlot(1), &link);
    link = ObjectValue(boundArgs);
    bound->SetMemberValue("[[BoundArgs]]", &link, 0);
    for (const bool underDebugger : {false, true})
        EXPECT_EQ(runWith(bound, underDebugger).value, "0:24.000000") << underDebugger;
    // With a bound scope.
    auto* scoped = new CScriptRef();
    scoped->m_pScriptRecord = m_scripts.Script(1);
    scoped->m_boundValue = ObjectValue(VM_NewLocals());
    for (const bool underDebugger : {false, true}) {
        runWith(scoped, underDebugger);
        EXPECT_EQ(s_probeSawLocals, 1) << underDebugger;
    }
    // Code that keeps its locals.
    auto* keeping = new CScriptRef();
    keeping->m_pScriptRecord = m_scripts.Script(1);
    m_scripts.Script(1)->GetCode()->m_flags |= 2;
    for (const bool underDebugger : {false, true}) {
        runWith(keeping, underDebugger);
        EXPECT_EQ(s_probeSawLocals, 1) << underDebugger;
    }
    // The collector frees the structs and methods made here.
}

// Each record that names a member keeps the cell it found for the object's
// current life: a struct released and another made at its address (its
// member cells elsewhere, the old ones given to other members) is looked
// up again, through reads, updates and writes of a local's struct and of
// self.
TEST_F(VMFastPaths, MemberCellsAreFoundAgainForEachLifeOfAnObject)
{
    // s.x += 1; s.x := s.x + argument1; self.x += 2; s.x * 1000 + self.x.
    BytecodeBlock block("push.v $argument0$ #-15\npop.v.v $s$ #-7\n"
                        "push.l.v $s$\npush.v $x$ #-9\npush.d 1\nadd.d.v\npush.l.v $s$\npop.v.v $x$ #-9\n"
                        "push.l.v $s$\npush.v $x$ #-9\npush.v $argument1$ #-15\nadd.v.v\npush.l.v $s$\n"
                        "pop.v.v $x$ #-9\npush.v $x$ #-1\npush.d 2\nadd.d.v\npop.v.v $x$ #-1\n"
                        "push.l.v $s$\npush.v $x$ #-9\npush.d 1000\nmul.d.v\npush.v $x$ #-1\nadd.v.v\nret.v",
                        2);
    RValue one{};
    RValue_FromReal(&one, 1);
    for (const bool underDebugger : {false, true}) {
        static int link = 0;
        Debug_Link = underDebugger ? &link : nullptr;
        ZqObjectBase* previous = nullptr;
        for (int round = 0; round < 3; ++round) {
            // Both objects are used again: a round's first members take the
            // cells the last round's x had.
            ZqObjectBase* object = VM_NewLocals();
            ZqObjectBase* self = VM_NewLocals();
            if (round > 0) {
                EXPECT_TRUE(object == previous || self == previous) << "no object was made at a used address";
            }
            for (const char* other : {"p", "q", "r"})
                for (ZqObjectBase* o : {object, self})
                    o->SetMemberReal(other, 500, 7);
            object->SetMemberReal("x", 10.0 * (round + 1), 7);
            self->SetMemberReal("x", round, 7);
            RValue result = block.Run({ObjectValue(object), one}, self);
            EXPECT_EQ(Describe(&result), "0:" + std::to_string(1000.0 * (10 * (round + 1) + 2) + round + 2))
                << "round " << round << (underDebugger ? " with debugger" : "");
            RValue_Destroy(&result);
            VM_ReleaseLocals(self);
            VM_ReleaseLocals(object);
            previous = object;
        }
        Debug_Link = nullptr;
    }
}

// The window pump runs at every 4096th branch whatever the count stood at
// when a loop began: the loop's step counts its two branches at once only
// when neither is a pump's. Each run here ends at its first pump.
TEST_F(VMFastPaths, LoopStepsPumpAtTheSameBranchAsTheGenericHandlers)
{
    const std::string listing = "push.d 0\npop.v.d $i$ #-7\nloop:\npush.l.v $i$\npush.d 10000\nset.d.v lt\n"
                                "bf done\npush.l.v $i$\npush.i.i 1\nadd.i.v\npop.v.v $i$ #-7\nb loop\ndone:\n"
                                "push.l.v $i$\nret.v";
    for (const uint32_t start : {0xffbu, 0xffcu, 0xffdu, 0xffeu, 0xfffu, 0x1000u, 0x1ffeu}) {
        for (const bool underDebugger : {false, true}) {
            g_VMBranchCount = start;
            g_VMPumpsLeft = 1;
            const Outcome outcome = Run(listing, underDebugger);
            g_VMPumpsLeft = 0;
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(g_VMBranchCount, (start & ~0xfffu) + 0x1000u)
                << "count from " << start << (underDebugger ? " with debugger" : "");
        }
    }
}

TEST_F(VMFastPaths, LocalsAreMadeOnTheFirstWriteToOne)
{
    Run("push.v $argument0$ #-15\npopz.v\ncall.i vm_test_locals_probe #0\nret.v", false);
    EXPECT_EQ(s_probeSawLocals, 0);
    Run("push.d 1\npop.v.d $a$ #-7\ncall.i vm_test_locals_probe #0\nret.v", false);
    EXPECT_EQ(s_probeSawLocals, 1);
    // Deleting a local that was never written makes none either.
    Run("pop.v.~ $a$ #-7\npopz.b\ncall.i vm_test_locals_probe #0\nret.v", false);
    EXPECT_EQ(s_probeSawLocals, 0);
}

TEST_F(VMFastPaths, ALocalNamedDisposeIsNotCalledWhenItsCallEnds)
{
    // Script 0 (n, m): its local dispose := m, then itself with (n - 1, m)
    // until n is 0: more locals end than the thread keeps.
    m_scripts.Add({{"push.v $argument1$ #-15\npop.v.v $dispose$ #-7\npush.v $argument0$ #-15\npush.d 0\n"
                    "set.d.v le\nbt end\npush.v $argument1$ #-15\npush.v $argument0$ #-15\npush.d 1\nsub.d.v\n"
                    "call.i 100000 #2\npopz.v\nend:\nexit.i",
                    2}});
    CScriptRef* method = JS_NewBuiltinFunction(CountDispose, 0, false);
    s_disposeCalls = 0;
    BytecodeBlock block("push.v $argument0$ #-15\npop.v.v $dispose$ #-7\npush.v $argument0$ #-15\n"
                        "push.d 100\nconv.d.v\ncall.i 100000 #2\npopz.v\nexit.i",
                        1);
    RValue value{};
    value.kind = VALUE_OBJECT;
    value.pObj = method;
    block.Run({value});
    EXPECT_EQ(g_ErrorRaised, 0);
    EXPECT_EQ(s_disposeCalls, 0);
    delete method;
}

} // namespace
