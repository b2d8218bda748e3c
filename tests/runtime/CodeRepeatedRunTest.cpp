/*
 * Checks that running one block of bytecode many times through a single CodeRepeatedRun gives the
 * same results as running it alone. The code reads and writes members n, k and m of small objects,
 * so outcomes can be read back from self and other afterwards. Most checks run in both the fast
 * loop and the debugger's, chosen by setting Debug_Link. After a run the current frame must be
 * null, and once the CodeRepeatedRun is destroyed the count of stack blocks must be back at its
 * earlier value.
 */
#include "runtime/code/CodeRepeatedRun.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/debug/Debug_PauseState.h"

#include "tests/runtime/BytecodeBlock.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace
{

// Through a local: self.n := self.n + 1, then other.m := self.n * 10.
constexpr const char* kBump = "push.v $n$ #-1\npop.v.v $t$ #-7\npush.l.v $t$\npush.d 1\nadd.d.v\npop.v.v $n$ #-1\n"
                              "push.v $n$ #-1\npush.d 10\nmul.d.v\npop.v.v $m$ #-2\nexit.i\n";
// self.n := [7][self.k], a runtime error for any k but 0.
constexpr const char* kElement = "push.d 7\nconv.d.v\ncall.i @@NewTSLArray@@ #1\npush.v $k$ #-1\nconv.v.i\npushaf\n"
                                 "pop.v.v $n$ #-1\nexit.i\n";

// Script 100000 reads past an array's end, 100001 gives self.n + 1.
constexpr const char* kFailingScript =
    "push.d 7\nconv.d.v\ncall.i @@NewTSLArray@@ #1\npush.v $k$ #-1\nconv.v.i\npushaf\n"
    "ret.v";
// It returns the sum without storing it. The calling block pops the result into self.n, so kind 5
// ends at n + 1 just as kind 0 does.
constexpr const char* kNextScript = "push.v $n$ #-1\npush.d 1\nadd.d.v\nret.v";

// By self.k: 0 adds 1 to self.n; 1 reads past an array's end (an error);
// 2 adds 1 through a local (a locals object); 3 adds 6000 ones pushed at
// once (the stack grows); 4 calls a script that fails; 5 adds 1 through a
// script call.
std::string ByKind()
{
    // Each entry is a digit, a space and a label. For "3 grow" the loop emits a comparison of
    // self.k with 3 and a branch to grow, the label being the text from the third character on.
    std::string listing;
    for (const char* kind : {"1 fail", "2 local", "3 grow", "4 callfail", "5 call"})
        listing +=
            std::string("push.v $k$ #-1\npush.d ") + std::string(kind, 1) + "\nset.d.v eq\nbt " + (kind + 2) + "\n";
    // Reached when no branch was taken, which makes kind 0 the plain path.
    listing += "push.v $n$ #-1\npush.d 1\nadd.d.v\npop.v.v $n$ #-1\nexit.i\n";
    // Self.k is 1 on this path, one past the end of the one-element array.
    listing += "fail:\npush.d 7\nconv.d.v\ncall.i @@NewTSLArray@@ #1\npush.v $k$ #-1\nconv.v.i\npushaf\n"
               "pop.v.v $n$ #-1\nexit.i\n";
    listing += "local:\npush.v $n$ #-1\npop.v.v $t$ #-7\npush.l.v $t$\npush.d 1\nadd.d.v\npop.v.v $n$ #-1\nexit.i\n";
    listing += "grow:\n";
    // 6000 values are on the stack before the first add. The second loop starts at 1 because 5999
    // adds are enough to turn them into one sum, which is then added to self.n.
    for (int i = 0; i < 6000; ++i)
        listing += "push.d 1\n";
    for (int i = 1; i < 6000; ++i)
        listing += "add.d.d\n";
    listing += "push.v $n$ #-1\nadd.v.d\npop.v.v $n$ #-1\nexit.i\n";
    // The called script reads self.k as its index. That is 4 here, again outside an array of one
    // element, so the error comes from inside the callee.
    listing += "callfail:\ncall.i 100000 #0\npop.v.v $n$ #-1\nexit.i\n";
    listing += "call:\ncall.i 100001 #0\npop.v.v $n$ #-1\nexit.i\n";
    return listing;
}

// Owns the objects the tests create and keeps them until TearDown, so an exception or a failed
// check in a test leaves nothing unreleased.
class CodeRepeatedRunTest : public BytecodeTest
{
protected:
    void TearDown() override
    {
        // Cleared first because a test that left early may still have it pointing at its link
        // variable, which would put later tests in the debugger's loop.
        Debug_Link = nullptr;
        for (ZqObjectBase* object : m_objects)
            VM_ReleaseLocals(object);
        BytecodeTest::TearDown();
    }

    // Uses a locals object as a plain member holder, which is why TearDown gives it back with
    // VM_ReleaseLocals.
    ZqObjectBase* NewObject(double n, double k = 0)
    {
        ZqObjectBase* object = VM_NewLocals();
        object->SetMemberReal("n", n, 7);
        object->SetMemberReal("k", k, 7);
        m_objects.push_back(object);
        return object;
    }

    // Returns -1 for a member that is missing or not a number. The tests never store -1 as a real
    // value, so it can stand for "never written".
    static double Member(ZqObjectBase* object, const char* name)
    {
        const RValue* cell = object->FindMemberByName(name);
        return cell != nullptr && RValue_GetKind(cell) == VALUE_REAL ? cell->real : -1;
    }

    std::vector<ZqObjectBase*> m_objects;
};

// Each run sees its own self and other and a fresh set of locals, in the
// fast loop and in the debugger's, and leaves no frame or self behind.
TEST_F(CodeRepeatedRunTest, EachRunHasItsOwnSelfOtherAndLocals)
{
    // Only its address is used, as a non-null value for Debug_Link.
    static int link = 0;
    for (bool underDebugger : {false, true}) {
        BytecodeBlock block(kBump);
        ZqObjectBase* outerSelf = NewObject(0);
        // A self of its own in place before the runs shows that Execute restores the previous one
        // and does not just set null.
        g_pCurrentSelf = outerSelf;
        std::vector<ZqObjectBase*> selves;
        std::vector<ZqObjectBase*> others;
        for (int i = 1; i <= 3; ++i) {
            selves.push_back(NewObject(i));
            others.push_back(NewObject(0));
        }
        // Counted before the CodeRepeatedRun exists and compared after its scope ends, since it
        // may hold on to stack blocks between runs.
        const int32_t blocksBefore = VM_StackBlocksInUse();
        {
            CodeRepeatedRun run(&block.Code());
            Debug_Link = underDebugger ? &link : nullptr;
            for (size_t i = 0; i < selves.size(); ++i) {
                RValue result{};
                result.kind = VALUE_UNDEFINED;
                EXPECT_TRUE(run.Execute(selves[i], others[i], &result));
                EXPECT_EQ(g_pCurrentVMFrame, nullptr);
                EXPECT_EQ(g_pCurrentSelf, outerSelf);
            }
            Debug_Link = nullptr;
        }
        EXPECT_EQ(VM_StackBlocksInUse(), blocksBefore);
        for (size_t i = 0; i < selves.size(); ++i) {
            // Self i starts with n = i + 1 and gains 1: the first goes from 1 to 2, and its other
            // gets m = 20. A run that reused the first self or a stale local would give the wrong
            // number in a later pair.
            EXPECT_EQ(Member(selves[i], "n"), static_cast<double>(i + 2)) << underDebugger;
            EXPECT_EQ(Member(others[i], "m"), static_cast<double>(i + 2) * 10) << underDebugger;
            // The write to m must land in other and leave self without such a member.
            EXPECT_EQ(Member(selves[i], "m"), -1) << underDebugger;
        }
        g_pCurrentSelf = nullptr;
    }
}

// The error of the third run is the one a run of its own gives, and the runs
// after it go on from a clean frame.
TEST_F(CodeRepeatedRunTest, AnErrorInTheThirdRunIsThatRunsOwnAndTheNextRunsGoOn)
{
    BytecodeBlock block(kElement);
    // With k = 4 the read goes past the one-element array; objects with the default k of 0 read
    // the 7.
    ZqObjectBase* faulty = NewObject(0, 4);
    ZqObjectBase* other = NewObject(0);

    // Message, long message, script, line and joined stack trace of the block run by itself, kept
    // as the reference for the third run.
    std::string alone[5];
    try {
        block.Run({}, faulty, other);
        ADD_FAILURE() << "reading past the array's end raised nothing";
    } catch (const ZqTSLException& e) {
        alone[0] = e.Message();
        alone[1] = e.LongMessage();
        alone[2] = e.Script();
        alone[3] = std::to_string(e.Line());
        for (const std::string& line : e.StackTrace())
            alone[4] += line + "\n";
    }

    // The faulty object sits third, so two good runs come before the error and one after it.
    const std::vector<ZqObjectBase*> selves = {NewObject(1), NewObject(2), faulty, NewObject(4)};
    const int32_t blocksBefore = VM_StackBlocksInUse();
    {
        CodeRepeatedRun run(&block.Code());
        for (size_t i = 0; i < selves.size(); ++i) {
            RValue result{};
            result.kind = VALUE_UNDEFINED;
            try {
                run.Execute(selves[i], other, &result);
                // Reached when Execute did not throw, which is wrong for index 2 alone; the catch
                // below checks the opposite.
                EXPECT_NE(i, 2u) << "the third run raised nothing";
            } catch (const ZqTSLException& e) {
                EXPECT_EQ(i, 2u);
                std::string trace;
                for (const std::string& line : e.StackTrace())
                    trace += line + "\n";
                EXPECT_EQ(e.Message(), alone[0]);
                EXPECT_EQ(e.LongMessage(), alone[1]);
                EXPECT_EQ(e.Script(), alone[2]);
                EXPECT_EQ(std::to_string(e.Line()), alone[3]);
                EXPECT_EQ(trace, alone[4]);
            }
            // Checked on both paths: a throw must also leave no frame behind, or the next run
            // would start on top of it.
            EXPECT_EQ(g_pCurrentVMFrame, nullptr);
        }
    }
    EXPECT_EQ(VM_StackBlocksInUse(), blocksBefore);
    // Guards the comparisons above, which would also pass if both sides were empty.
    EXPECT_FALSE(alone[0].empty());
    EXPECT_EQ(alone[2], "test");
    for (size_t i : {0u, 1u, 3u})
        EXPECT_EQ(Member(selves[i], "n"), 7) << i;
}

// A run after one that failed (in its own code or in a script it called),
// made a locals object, grew the stack or called a script gives what a run
// of its own gives, in both loops.
TEST_F(CodeRepeatedRunTest, RunsAfterAnyKindOfRunGiveWhatARunAloneGives)
{
    static int link = 0;
    // Each row is a sequence of kinds for one CodeRepeatedRun. Most put a disturbing run between
    // or before plain ones, and the longer rows mix errors, growth, locals and calls in different
    // orders.
    const std::vector<std::vector<int>> cases = {
        {0, 0, 0},    {0, 1, 0},       {1, 1, 0}, {0, 2, 0},    {2, 2, 0}, {0, 3, 0},    {3, 3, 0},
        {3, 1, 2, 0}, {2, 3, 1, 0, 0}, {0, 4, 0}, {4, 5, 4, 0}, {5, 0, 5}, {4, 2, 3, 5},
    };
    BytecodeScripts scripts;
    // The order fixes the numbers the listing calls: the first script becomes 100000 and the
    // second 100001.
    scripts.Add({{kFailingScript, 0}, {kNextScript, 0}});
    BytecodeBlock block(ByKind());
    for (bool underDebugger : {false, true}) {
        for (const std::vector<int>& kinds : cases) {
            ZqObjectBase* other = NewObject(0);
            Debug_Link = underDebugger ? &link : nullptr;
            std::vector<std::string> alone;
            std::vector<ZqObjectBase*> selves;
            for (size_t i = 0; i < kinds.size(); ++i) {
                // Starting values of 10, 20, 30 and so on differ by position, so a run that worked
                // on a neighbour's self gives a visibly wrong n.
                ZqObjectBase* self = NewObject(10.0 * (i + 1), kinds[i]);
                std::string outcome;
                try {
                    block.Run({}, self, other);
                } catch (const ZqTSLException& e) {
                    outcome = std::string(e.Message()) + "@" + std::to_string(e.Line());
                }
                const bool fails = kinds[i] == 1 || kinds[i] == 4;
                EXPECT_EQ(outcome.empty(), !fails) << kinds[i];
                if (!fails) {
                    // Kind 3 adds the 6000 ones and the other passing kinds add 1, so a first
                    // object ends at 6010 or 11. This ties the reference to fixed numbers before
                    // it is used for comparison.
                    EXPECT_EQ(Member(self, "n"), 10.0 * (i + 1) + (kinds[i] == 3 ? 6000 : 1)) << kinds[i];
                }
                // The value of n is part of the text for failing runs too, so a run that stores
                // something before its error does not pass unnoticed.
                alone.push_back(outcome + " n=" + std::to_string(Member(self, "n")));
                // A fresh object with the same start values, because the lone run has already
                // changed the first one.
                selves.push_back(NewObject(10.0 * (i + 1), kinds[i]));
            }
            const int32_t blocksBefore = VM_StackBlocksInUse();
            {
                CodeRepeatedRun run(&block.Code());
                for (size_t i = 0; i < selves.size(); ++i) {
                    RValue result{};
                    result.kind = VALUE_UNDEFINED;
                    std::string outcome;
                    try {
                        run.Execute(selves[i], other, &result);
                    } catch (const ZqTSLException& e) {
                        outcome = std::string(e.Message()) + "@" + std::to_string(e.Line());
                    }
                    EXPECT_EQ(outcome + " n=" + std::to_string(Member(selves[i], "n")), alone[i])
                        << underDebugger << " case of " << kinds.size() << " runs, run " << i;
                    EXPECT_EQ(g_pCurrentVMFrame, nullptr);
                    // The local t belongs to the run's own locals object; finding it on self would
                    // mean that the two were mixed up.
                    EXPECT_EQ(Member(selves[i], "t"), -1);
                }
            }
            Debug_Link = nullptr;
            EXPECT_EQ(VM_StackBlocksInUse(), blocksBefore);
        }
    }
}

} // namespace
