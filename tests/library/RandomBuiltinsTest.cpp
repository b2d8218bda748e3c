/*
 * Checks the random builtins for exact sequences, ranges, number of draws and seeding. They draw
 * from one process-wide generator, so the order of calls decides each result, and setting the same
 * seed again replays the same draws. Most tests rely on that: they seed, record, seed again and
 * compare. The fixture saves the generator's state before each test and restores it afterwards.
 */
#include "base/support/Random.h"
#include "library/builtins/Math_Random.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "tests/library/LibraryTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Keeps the process-wide generator as it was before the test.
class RandomBuiltins : public ::testing::Test
{
protected:
    // Runs after m_table has registered the builtins and before the test body draws or seeds.
    void SetUp() override { Random_GetState(&m_saved); }
    void TearDown() override
    {
        Random_SetState(&m_saved);
        // The lock test leaves this set. Clearing it here, where it runs even after a failure,
        // keeps later tests able to seed.
        g_RollbackSessionState.seedLocked = 0;
    }

    RandomState m_saved{};
    LibraryTable m_table;
};

// Takes one token and lets strtod convert it, since strtod also reads hexadecimal, infinite and
// NaN forms that stream extraction into a double does not dependably accept. A missing token
// becomes 0.
double ReadReal(std::istringstream& in)
{
    std::string text;
    in >> text;
    return std::strtod(text.c_str(), nullptr);
}

// The fixture's sequences come from an independent model of the generator
// (tests/fixtures/well512/make_sequences.py); every line is replayed here
// through the registered builtins in the same order of draws.
TEST_F(RandomBuiltins, SeededSequencesMatchTheIndependentModel)
{
    // The path starts from the source directory, so the test does not depend on where it is run.
    std::ifstream file(BM_SOURCE_DIR "/tests/fixtures/well512/sequences.txt");
    ASSERT_TRUE(file.is_open());
    std::string line;
    // Counts the lines that draw; seed lines leave the loop body before reaching it.
    int32_t checked = 0;
    while (std::getline(file, line))
    {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string op;
        in >> op;
        // Restarts the sequence. Lines up to the next seed depend on one another, so after a first
        // mismatch the following ones may fail as well.
        if (op == "seed")
        {
            const double seed = ReadReal(in);
            EXPECT_EQ(CallReal("random_set_seed", {Num(seed)}), 0.0);
            EXPECT_EQ(CallReal("random_get_seed", {}), seed);
            continue;
        }
        ++checked;
        if (op == "next")
        {
            // A 32-bit draw fits a double exactly, so no precision is lost in the comparison.
            EXPECT_EQ(static_cast<double>(Random_Next()), ReadReal(in));
        }
        else if (op == "random")
        {
            const double x = ReadReal(in);
            EXPECT_EQ(CallReal("random", {Num(x)}), ReadReal(in));
        }
        else if (op == "random_range")
        {
            // The operands are read in statements of their own, ahead of the expected value, to
            // take the tokens in file order.
            const double a = ReadReal(in);
            const double b = ReadReal(in);
            EXPECT_EQ(CallReal("random_range", {Num(a), Num(b)}), ReadReal(in));
        }
        else if (op == "irandom" || op == "irandom_range")
        {
            int64_t a = 0;
            int64_t b = 0;
            int64_t expected = 0;
            in >> a;
            if (op == "irandom_range")
                in >> b;
            in >> expected;
            // Whole numbers travel as int64 values so that none is rounded.
            const TestValue r = op == "irandom" ? CallBuiltin("irandom", {Int64(a)})
                                                : CallBuiltin("irandom_range", {Int64(a), Int64(b)});
            // The builtin returns a real, so the expected integer is rounded to double in the same
            // way; beyond 2^53 both lose their low bits.
            EXPECT_EQ(r->real, static_cast<double>(expected));
        }
        else if (op == "choose")
        {
            // The line gives the number of candidates and the index to be picked. Candidate i
            // holds 100 + i, so index 2 must return 102.
            int32_t n = 0;
            int32_t k = 0;
            in >> n >> k;
            std::vector<TestValue> values;
            for (int32_t i = 0; i < n; ++i)
                values.push_back(Num(100 + i));
            // Collected once the vector has stopped growing, because growth moves its elements.
            std::vector<RValue*> pointers;
            for (TestValue& v : values)
                pointers.push_back(v.get());
            TestValue picked = Undefined();
            // Called directly because the number of candidates varies by line, which CallBuiltin's
            // initializer_list cannot express.
            EXPECT_EQ(Math_Choose(picked.v, n, pointers.data()).real, 100.0 + k);
        }
        else
        {
            ADD_FAILURE() << "unknown line";
        }
    }
    // Keeps an empty or cut-off fixture from passing without having checked much.
    EXPECT_GT(checked, 400);
}

TEST_F(RandomBuiltins, ChooseDrawsOnceAndOnlyWithArguments)
{
    CallBuiltin("random_set_seed", {Num(9)});
    const uint32_t first = Random_Next();
    CallBuiltin("random_set_seed", {Num(9)});
    // No arguments: the number 0, and nothing drawn.
    EXPECT_TRUE(SameValue(CallBuiltin("choose", {}).get(), Num(0).get()));
    // Getting the reference draw here proves that the empty call left the generator untouched.
    EXPECT_EQ(Random_Next(), first);
    CallBuiltin("random_set_seed", {Num(9)});
    TestValue a = CallBuiltin("choose", {Str("a")});
    EXPECT_STREQ(RValue_GetStringText(a.get()), "a");
    // Even a single candidate, where the outcome is certain, uses up a draw.
    EXPECT_NE(Random_Next(), first);
}

TEST_F(RandomBuiltins, DirectFormsDrawAsTheBuiltins)
{
    CallBuiltin("random_set_seed", {Num(4242)});
    // Braced initialisers are evaluated from left to right, which fixes the order of these draws.
    // The direct calls below must follow the same order to meet the same numbers.
    const double builtin[] = {CallReal("random", {Num(50)}), CallReal("random_range", {Num(8), Num(2)}),
                              CallReal("irandom", {Num(6)}), CallReal("irandom", {Num(-6)})};
    CallBuiltin("random_set_seed", {Num(4242)});
    EXPECT_EQ(Math_Random(50), builtin[0]);
    EXPECT_EQ(Math_RandomRange(8, 2), builtin[1]);
    EXPECT_EQ(Math_IRandom(6), builtin[2]);
    EXPECT_EQ(Math_IRandom(-6), builtin[3]);
}

// Whole-number draws include both ends, accept bounds in either order, and run from the argument
// up to 0 when it is negative. The real random_range leaves out the upper bound.
TEST_F(RandomBuiltins, WholeNumberDrawsStayInTheirRanges)
{
    CallBuiltin("random_set_seed", {Num(77)});
    for (int32_t i = 0; i < 2000; ++i)
    {
        EXPECT_EQ(CallReal("irandom", {Num(0)}), 0.0);
        const double down = CallReal("irandom", {Num(-3)});
        EXPECT_TRUE(down >= -3 && down <= 0) << down;
        const double range = CallReal("irandom_range", {Num(5), Num(2)});
        EXPECT_TRUE(range >= 2 && range <= 5) << range;
        const double real = CallReal("random_range", {Num(5), Num(2)});
        EXPECT_TRUE(real >= 2 && real < 5) << real;
    }
    // The ends of the 64-bit range neither overflow nor leave the range.
    const double top = CallBuiltin("irandom", {Int64(INT64_MAX)})->real;
    EXPECT_GE(top, 0.0);
    const double bottom = CallBuiltin("irandom", {Int64(INT64_MIN)})->real;
    EXPECT_LE(bottom, 0.0);
    const double wide = CallBuiltin("irandom_range", {Int64(INT64_MIN), Int64(INT64_MAX)})->real;
    // The limits lie a little outside the 64-bit range, about 9.22e18, because the result is a
    // double and the largest int64 rounds up to 2^63.
    EXPECT_TRUE(wide >= -9.3e18 && wide <= 9.3e18);
}

TEST_F(RandomBuiltins, RandomiseSeedsFromTheClockAndReportsTheSeed)
{
    // The builtin returns the seed it chose, and that number alone is enough to repeat the
    // sequence, as the equal draws below show.
    const double seed = CallReal("randomize", {});
    EXPECT_EQ(CallReal("random_get_seed", {}), seed);
    const uint32_t next = Random_Next();
    CallBuiltin("random_set_seed", {Num(seed)});
    EXPECT_EQ(Random_Next(), next);
    // A seed of 0 gives the start-up state back, and reads 0.
    CallBuiltin("random_set_seed", {Num(0)});
    EXPECT_EQ(CallReal("random_get_seed", {}), 0.0);
}

// A refused seed must leave no trace, so the test compares the seed, the index and the words with
// a snapshot taken before the lock.
TEST_F(RandomBuiltins, TheSeedLockRefusesEveryReseed)
{
    CallBuiltin("random_set_seed", {Num(31)});
    RandomState before{};
    Random_GetState(&before);
    g_RollbackSessionState.seedLocked = 1;
    for (const char* name : {"random_set_seed", "randomize", "randomise"})
        EXPECT_EQ(ReportedError([&] { CallBuiltin(name, {Num(5)}); }), "The random number seed is set to be read-only")
            << name;
    RandomState after{};
    Random_GetState(&after);
    EXPECT_EQ(after.seed, 31u);
    // The position counts as much as the words: a moved index would change the next draw even with
    // the words intact.
    EXPECT_EQ(after.index, before.index);
    EXPECT_EQ(std::memcmp(after.words, before.words, sizeof before.words), 0);
}
} // namespace
