/*
 * Checks the string builtins and the UTF-8 routines. Most tests are tables: a row names a builtin,
 * its arguments and the expected text or number, and a loop looks the builtin up, calls it and
 * compares. Failure cases compare the message caught by ReportedError. Two tests replace the
 * message pump or the locale through scoped objects, and the foreach test registers a callback in
 * the shared callback list, which the fixture empties after each test.
 */
#include "base/encoding/Utf8.h"
#include "tests/library/ScriptCallback.h"
#include "tests/support/CountingMessagePump.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The callback list is static and outlives a test, while the lambda stored in it refers to a local
// of the test; clearing the list in TearDown drops that reference.
class StringBuiltins : public ::testing::Test
{
protected:
    void TearDown() override { CallbackBodies().clear(); }

    LibraryTable m_table;
    TestObjects m_objects;
};

// Also checks that the result is a string. The text is copied into the returned std::string while
// r still holds the value.
std::string TextResult(const char* name, std::initializer_list<TestValue> args)
{
    TestValue r = CallBuiltin(name, args);
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_STRING) << name;
    return RValue_GetStringText(r.get());
}

const char* const kHello = "h\xC3\xA9llo"; // five code points, six bytes

TEST_F(StringBuiltins, CharacterAndByteAccess)
{
    EXPECT_EQ(CallReal("string_length", {Str(kHello)}), 5);
    // Called by index without its argument, it reads undefined: "undefined".
    int32_t lengthIndex = -1;
    ASSERT_TRUE(Function_Find("string_length", lengthIndex));
    TestValue missing = Undefined();
    CallBuiltinByIndex(nullptr, nullptr, missing.get(), 0, lengthIndex, nullptr);
    // The word "undefined" has nine letters.
    EXPECT_EQ(missing->real, 9);
    EXPECT_EQ(CallReal("string_byte_length", {Str(kHello)}), 6);
    // Positions count from 1 and in code points, so position 2 is the whole two-byte letter.
    // Position 0 reads as 1, and 6, past the five characters, gives an empty text.
    EXPECT_EQ(TextResult("string_char_at", {Str(kHello), Num(2)}), "\xC3\xA9");
    EXPECT_EQ(TextResult("string_char_at", {Str(kHello), Num(0)}), "h");
    EXPECT_EQ(TextResult("string_char_at", {Str(kHello), Num(6)}), "");
    EXPECT_EQ(CallReal("string_ord_at", {Str(kHello), Num(2)}), 0xE9);
    // One past the last character reads the terminator, 0; anything further gives -1. For "ab"
    // those are positions 3 and 4.
    EXPECT_EQ(CallReal("string_ord_at", {Str("ab"), Num(3)}), 0);
    EXPECT_EQ(CallReal("string_ord_at", {Str("ab"), Num(4)}), -1);
    // Byte positions count from 1 and are clamped when reading: byte 2 of kHello is the lead byte
    // 0xC3, -5 reads the first byte and 9 the last. An empty text gives 0.
    EXPECT_EQ(CallReal("string_byte_at", {Str(kHello), Num(2)}), 0xC3);
    EXPECT_EQ(CallReal("string_byte_at", {Str("ab"), Num(-5)}), 'a');
    EXPECT_EQ(CallReal("string_byte_at", {Str("ab"), Num(9)}), 'b');
    EXPECT_EQ(CallReal("string_byte_at", {Str(""), Num(1)}), 0);
    // Only the low byte of the value is stored: 0x158 becomes 0x58, the letter X.
    EXPECT_EQ(TextResult("string_set_byte_at", {Str("abc"), Num(2), Num(0x158)}), "aXc");
    // Writing, unlike reading, does not clamp a position past the end but reports an error.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_set_byte_at", {Str("abc"), Num(4), Num(65)}); }),
              "string_set_byte_at : index beyond end of string");
    EXPECT_EQ(CallReal("ord", {Str("\xE2\x82\xAC")}), 0x20AC);
    EXPECT_EQ(CallReal("ord", {Str("")}), 0);
    EXPECT_EQ(TextResult("chr", {Num(233)}), "\xC3\xA9");
    EXPECT_EQ(TextResult("chr", {Num(0x1F600)}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(TextResult("chr", {Num(0)}), "");
    // ansi_char makes one raw byte where chr makes a UTF-8 sequence: 233 is E9 here and C3 A9
    // above. Of 0x141 the low byte 0x41, the letter A, is kept.
    EXPECT_EQ(TextResult("ansi_char", {Num(233)}), "\xE9");
    EXPECT_EQ(TextResult("ansi_char", {Num(0x141)}), "A");
}

TEST_F(StringBuiltins, SearchingTable)
{
    struct Case
    {
        const char* name;
        const char* sub;
        const char* str;
        // In "abcb" a forward search for "b" from 3 finds 4. Start 0 searches from the beginning,
        // while -1 and 9 find nothing. A backward search takes a start past the end as the end, so
        // 10 in "abc" finds "c" at 3, but start 0 finds nothing.
        double start; // NaN: no start argument
        double expected;
    };
    const double none = std::nan("");
    // An empty search text is found at 1 going forward and at the last position going backward,
    // which is 0 in an empty text. Results count code points: the first "l" of kHello is at 3,
    // though it is the fourth byte. string_count lets matches overlap, so "aa" occurs in "aaaa" at
    // 1, 2 and 3.
    const Case cases[] = {
        {"string_pos", "", "abc", none, 1},
        {"string_pos", "l", kHello, none, 3},
        {"string_pos", "abcd", "abc", none, 0},
        {"string_pos", "x", "abc", none, 0},
        {"string_last_pos", "", "abc", none, 3},
        {"string_last_pos", "", "", none, 0},
        {"string_last_pos", "l", kHello, none, 4},
        {"string_pos_ext", "b", "abcb", 3, 4},
        {"string_pos_ext", "b", "abcb", 0, 2},
        {"string_pos_ext", "b", "abcb", -1, 0},
        {"string_pos_ext", "b", "abcb", 9, 0},
        {"string_last_pos_ext", "c", "abc", 10, 3},
        {"string_last_pos_ext", "b", "abcb", 3, 2},
        {"string_last_pos_ext", "b", "abcb", 0, 0},
        {"string_count", "aa", "aaaa", none, 3},
        {"string_count", "", kHello, none, 5},
        {"string_count", "\xC3\xA9", kHello, none, 1},
    };
    for (const Case& c : cases)
    {
        // NaN compares unequal even to itself, so the mark has to be tested with isnan.
        const double actual = std::isnan(c.start) ? CallReal(c.name, {Str(c.sub), Str(c.str)})
                                                  : CallReal(c.name, {Str(c.sub), Str(c.str), Num(c.start)});
        EXPECT_EQ(actual, c.expected) << c.name << "(\"" << c.sub << "\", \"" << c.str << "\", " << c.start << ")";
    }
    EXPECT_TRUE(CallBuiltin("string_starts_with", {Str("abc"), Str("ab")})->real);
    EXPECT_FALSE(CallBuiltin("string_starts_with", {Str("ab"), Str("abc")})->real);
    EXPECT_TRUE(CallBuiltin("string_ends_with", {Str("abc"), Str("bc")})->real);
    EXPECT_FALSE(CallBuiltin("string_ends_with", {Str("c"), Str("bc")})->real);
}

// The user's locale for the case-mapping builtins, whatever this machine's is.
class ScopedUserLocale
{
public:
    // Changes the environment of the whole process until the destructor runs. The old value is
    // copied first, because the pointer from getenv may not survive setenv.
    explicit ScopedUserLocale(const char* name)
    {
        if (const char* old = std::getenv("LC_ALL"))
            m_old = old;
        setenv("LC_ALL", name, 1);
    }
    ~ScopedUserLocale()
    {
        // An empty m_old stands for a variable that was not set, so it is removed again instead of
        // being set to an empty text.
        if (m_old.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

TEST_F(StringBuiltins, EditingTable)
{
    // The string_upper and string_lower rows map the two-byte letter C3 A9 to C3 89 and back, so
    // case mapping must not depend on the locale of the machine. The object lives to the end of
    // the test.
    ScopedUserLocale locale("C.UTF-8");
    // Positions in strings count from 1, and the builtins differ at the edges. string_copy takes
    // position 0 as 1 and gives "he", while string_delete at 0 leaves "hello" whole. string_insert
    // at 3 puts its text before the third character, and at 9 in "hi" appends it. Negative counts
    // copy or repeat nothing.
    struct Case
    {
        const char* name;
        // Array offsets count from 0, unlike string positions. A negative offset counts from the
        // end and a negative length walks backwards: string_concat_ext with -1 and -2 over a, b, c
        // gives "cb". string_join_ext from offset 1 over 1, 2, 3 gives "2-3".
        std::vector<TestValue> args;
        std::string expected;
    };
    // Replacing does not look again at what it wrote, so "a" to "aa" in "aaa" ends at six letters.
    // Matches here do not overlap: "aaaa" holds two of "aa". Trimming with a list removes its
    // entries repeatedly and in any order, so "-ab-x-ab-" becomes "x"; an empty entry matches
    // nothing. string_letters drops letters outside ASCII. string_hash_to_newline turns # into CR
    // LF but keeps an escaped one as a plain #.
    const std::vector<Case> cases = {
        {"string_copy", {Str("hello"), Num(0), Num(2)}, "he"},
        {"string_copy", {Str("hello"), Num(9), Num(2)}, ""},
        {"string_copy", {Str(kHello), Num(2), Num(2)}, "\xC3\xA9l"},
        {"string_copy", {Str("hello"), Num(2), Num(-1)}, ""},
        {"string_delete", {Str("hello"), Num(2), Num(2)}, "hlo"},
        {"string_delete", {Str("hello"), Num(0), Num(2)}, "hello"},
        {"string_delete", {Str("hello"), Num(6), Num(2)}, "hello"},
        {"string_delete", {Str(kHello), Num(2), Num(9)}, "h"},
        {"string_insert", {Str("XY"), Str("hello"), Num(3)}, "heXYllo"},
        {"string_insert", {Str("XY"), Str("hi"), Num(9)}, "hiXY"},
        {"string_replace", {Str("abab"), Str("b"), Str("X")}, "aXab"},
        {"string_replace", {Str("abab"), Str(""), Str("X")}, "abab"},
        {"string_replace_all", {Str("aaa"), Str("a"), Str("aa")}, "aaaaaa"},
        {"string_replace_all", {Str("aaaa"), Str("aa"), Str("b")}, "bb"},
        {"string_repeat", {Str("ab"), Num(3)}, "ababab"},
        {"string_repeat", {Str("ab"), Num(-1)}, ""},
        {"string_upper", {Str("abc\xC3\xA9!")}, "ABC\xC3\x89!"},
        {"string_lower", {Str("ABC\xC3\x89!")}, "abc\xC3\xA9!"},
        {"string_letters", {Str("a1-b\xC3\xA9" "2")}, "ab"},
        {"string_digits", {Str("a1-b\xC3\xA9" "2")}, "12"},
        {"string_lettersdigits", {Str("a1-b\xC3\xA9" "2")}, "a1b2"},
        {"string_hash_to_newline", {Str("a#b\\#c")}, "a\r\nb#c"},
        {"string_trim", {Str("  x  ")}, "x"},
        {"string_trim", {Str("\xE3\x80\x80x y\xC2\xA0")}, "x y"},
        {"string_trim_start", {Str("  x  ")}, "x  "},
        {"string_trim_end", {Str("  x  ")}, "  x"},
        {"string_trim", {Str(" \t\n ")}, ""},
        {"string_trim_start", {Str("abab-x"), m_objects.Array({Str("ab")})}, "-x"},
        {"string_trim_end", {Str("x-abab"), m_objects.Array({Str(""), Str("ab")})}, "x-"},
        {"string_trim", {Str("-ab-x-ab-"), m_objects.Array({Str("-"), Str("ab")})}, "x"},
        {"string_concat", {Str("a"), Num(1), Bool(true)}, "a11"},
        {"string_concat_ext", {m_objects.Array({Str("a"), Str("b"), Str("c")}), Num(-1), Num(-2)}, "cb"},
        {"string_join", {Str(", "), Str("a"), Num(2)}, "a, 2"},
        {"string_join", {Str(", ")}, ""},
        {"string_join_ext", {Str("-"), m_objects.Array({Num(1), Num(2), Num(3)}), Num(1)}, "2-3"},
        {"string_join_ext", {Str("-"), m_objects.Array({})}, ""},
    };
    for (const Case& c : cases)
    {
        // The builtin reads its arguments from one array of RValue, while the row holds TestValue
        // wrappers, so the values are laid out side by side first. c.args stays alive throughout
        // the call.
        std::vector<RValue> raw;
        for (const TestValue& a : c.args)
            raw.push_back(a.v);
        int32_t id = -1;
        // Stops the test if the name is not found, before id, still -1, could index the builtin
        // table.
        ASSERT_TRUE(Function_Find(c.name, id));
        TestValue result = Undefined();
        g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        EXPECT_EQ(RValue_GetStringText(result.get()), c.expected) << c.name << " of " << TextOf(c.args[0]);
    }
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_trim", {}); }),
              "string_trim :: function expects either 1 or 2 arguments");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("string_trim_end", {Str("x"), m_objects.Array({Num(1)})}); }),
              "string_trim_end :: argument1 should be an array of strings");
    // A repetition longer than a string holds names the builtin and the sizes;
    // a count past int32 is not wrapped into a shorter one.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_repeat", {Str("abcdefgh"), Num(1e9)}); }),
              "string_repeat :: a string of 8 bytes repeated 1000000000 times is too long");
    // The count is 2^32 + 1, which would become 1 if cut to 32 bits.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_repeat", {Str("a"), Num(4294967297.0)}); }),
              "string_repeat :: a string of 1 bytes repeated 4294967297 times is too long");
    // A count too large for int64 is held at the largest int64, which is the number the message
    // shows.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_repeat", {Str("ab"), Num(1e300)}); }),
              "string_repeat :: a string of 2 bytes repeated 9223372036854775807 times is too long");
    // An empty text stays empty however often it is repeated, so the huge count raises no error;
    // ReportedError then gives an empty text.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_repeat", {Str(""), Num(1e10)}); }), "");
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_concat", {}); }),
              "string_concat :: needs at least 1 argument to operate on");
    // Both array forms report under the name string_build_ext. The argument number still differs,
    // as the array comes first for string_concat_ext and second for string_join_ext.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_concat_ext", {Str("x")}); }),
              "string_build_ext :: argument 0 is not an array");
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_join_ext", {Str("x"), Str("y")}); }),
              "string_build_ext :: argument 1 is not an array");
}

TEST_F(StringBuiltins, SplittingTable)
{
    struct Case
    {
        std::vector<TestValue> args;
        const char* pieces;
    };
    // The optional third argument drops empty pieces, and the fourth limits the number of cuts: 1
    // turns "a,b,c" into "a" and "b,c", 0 leaves the text whole. A delimiter at either end gives
    // an empty piece there, so "," alone yields two. An empty delimiter never cuts.
    const std::vector<Case> cases = {
        {{Str("a,,b"), Str(",")}, "[ \"a\",\"\",\"b\" ]"},
        {{Str("a,,b"), Str(","), Bool(true)}, "[ \"a\",\"b\" ]"},
        {{Str("a,b,c"), Str(","), Bool(false), Num(1)}, "[ \"a\",\"b,c\" ]"},
        {{Str(","), Str(",")}, "[ \"\",\"\" ]"},
        {{Str("a,b"), Str("")}, "[ \"a,b\" ]"},
        {{Str("a,b"), Str(","), Bool(false), Num(0)}, "[ \"a,b\" ]"},
        {{Str("x\xC3\xA9y\xC3\xA9"), Str("\xC3\xA9")}, "[ \"x\",\"y\",\"\" ]"},
    };
    for (const Case& c : cases)
    {
        std::vector<RValue> raw;
        for (const TestValue& a : c.args)
            raw.push_back(a.v);
        int32_t id = -1;
        ASSERT_TRUE(Function_Find("string_split", id));
        TestValue result = Undefined();
        g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        EXPECT_EQ(TextOf(result), c.pieces) << TextOf(c.args[0]);
    }
    // No empty piece appears between c and d, so ";;" is taken as one delimiter and not as two of
    // ";". The empty entry in the list is passed over.
    EXPECT_EQ(TextOf(CallBuiltin("string_split_ext", {Str("a;b,c;;d"), m_objects.Array({Str(""), Str(";;"), Str(";"), Str(",")})})),
              "[ \"a\",\"b\",\"c\",\"d\" ]");
    EXPECT_EQ(TextOf(CallBuiltin("string_split_ext", {Str("a;b"), m_objects.Array({})})), "[ \"a;b\" ]");
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_split_ext", {Str("a"), Str(",")}); }),
              "string_split_ext :: argument 1 is not an array");
}

TEST_F(StringBuiltins, FormattingTable)
{
    struct Case
    {
        const char* name;
        std::vector<TestValue> args;
        std::string expected;
    };
    // Placeholders count from 0, starting after the format text. One without an argument, such as
    // {2}, stays as written, as do {01} and a lone brace. If the first value is not a string, it
    // alone is converted and the rest is ignored. string_format's width covers the part before the
    // point: 5 and 2 make 5 + 1 + 2 = 8 characters, "    3.14".
    const std::vector<Case> cases = {
        {"string", {Str("{1}-{0}"), Str("a"), Str("b")}, "b-a"},
        {"string", {Str("{2}"), Str("a")}, "{2}"},
        {"string", {Str("{0}{0}{01}{"), Num(7)}, "77{01}{"},
        {"string", {Num(5), Str("x")}, "5"},
        {"string", {Num(1.0 / 3.0)}, "0.33"},
        {"string", {Num(-0.0)}, "0"},
        {"string", {Bool(true)}, "1"},
        {"string", {Num(2.5)}, "2.50"},
        {"string", {}, ""},
        {"string_ext", {Str("{0}+{1}"), m_objects.Array({Num(1), Str("b")})}, "1+b"},
        {"string_format", {Num(3.14159), Num(5), Num(2)}, "    3.14"},
        {"string_format", {Num(7), Num(3), Num(0)}, "  7"},
        {"string_format", {Str("as is"), Num(9), Num(9)}, "as is"},
        {"string_format", {Num(1), Num(300), Num(0)}, std::string(299, ' ') + "1"},
    };
    for (const Case& c : cases)
    {
        std::vector<RValue> raw;
        for (const TestValue& a : c.args)
            raw.push_back(a.v);
        // One spare element gives raw.data() real storage even for the row without arguments. The
        // count passed below is still that of the row.
        raw.resize(raw.size() + 1);
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(c.name, id));
        TestValue result = Undefined();
        g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(c.args.size()), raw.data());
        EXPECT_EQ(RValue_GetStringText(result.get()), c.expected) << c.name;
    }
    EXPECT_EQ(ReportedError([&] { CallBuiltin("string_ext", {Num(1), m_objects.Array({})}); }),
              "string_ext :: argument 0 is not a string");
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_ext", {Str("x"), Num(1)}); }),
              "string_ext :: argument 1 is not an array");
}

// Past the decimals of a double's exact form only zeros follow: the text
// is the one printf makes, for any width and count of decimals.
TEST_F(StringBuiltins, FormatWithManyDecimalsMatchesPrintf)
{
    // 5e-324 is the smallest positive double, 2^-1074, and its exact form has 1074 decimals; the
    // counts 1073, 1074 and 1075 lie around that edge. The large value has 309 digits before the
    // point, and the last two are infinity and NaN.
    const double values[] = {1.5, -0.25, 5e-324, -1.7976931348623157e308, 2.0 / 3.0, 0.0, 1.0 / 0.0, -(0.0 / 0.0)};
    const int32_t decimals[] = {0, 1073, 1074, 1075, 2000};
    for (const double value : values)
        for (const int32_t dec : decimals)
            for (const int32_t tot : {0, 3000})
            {
                // printf takes the full width, the builtin only that before the point, so the
                // decimals and the point are added: 3000 and 2000 become 5001. Without decimals
                // there is no point to count. The buffer of 8000 holds the widest case.
                const int32_t width = dec > 0 ? tot + dec + 1 : tot;
                std::vector<char> expected(8000);
                std::snprintf(expected.data(), expected.size(), "%*.*f", width, dec, value);
                EXPECT_EQ(TextResult("string_format", {Num(value), Num(tot), Num(dec)}), expected.data())
                    << value << " with " << tot << " and " << dec;
            }
    // 1500000000 + 1000000000 + 1 is 2500000001, too large for int32.
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_format", {Num(1.5), Num(1.5e9), Num(1e9)}); }),
              "string_format :: a number 2500000001 wide with 1000000000 decimals is too long");
}

// A quit taken while a builtin writes a text of hundreds of megabytes stops
// it: the result is the empty text and the messages were pumped.
TEST_F(StringBuiltins, AQuitStopsTheWritingOfAVeryLongText)
{
    const struct
    {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. Each call asks
        // for about 400 million bytes: "ab" 200 million times, or 400 million decimals or columns.
        TestValue (*call)();
    } cases[] = {
        {"repeat", [] { return CallBuiltin("string_repeat", {Str("ab"), Num(2e8)}); }},
        {"decimals", [] { return CallBuiltin("string_format", {Num(1.5), Num(0), Num(4e8)}); }},
        {"width", [] { return CallBuiltin("string_format", {Num(1.5), Num(4e8), Num(0)}); }},
    };
    {
        // The inner block ends this pump before the second one, which does not quit, is created.
        CountingMessagePump pump(true);
        for (const auto& c : cases)
        {
            pump.Restart();
            TestValue result = c.call();
            // Exactly one pump shows that the writing ended at the first quit and did not go on to
            // pump again.
            EXPECT_EQ(pump.Pumps(), 1) << c.name;
            EXPECT_EQ(RValue_GetStringText(result.get()), std::string()) << c.name;
        }
    }
    // Without a quit the same kind of work is whole.
    CountingMessagePump pump(false);
    const std::string repeated = TextResult("string_repeat", {Str("abc"), Num(2e7)});
    EXPECT_GT(pump.Pumps(), 0);
    EXPECT_EQ(repeated.size(), 6e7);
    // Together these checks stand in for comparing with a second text of 60 million bytes: only
    // the letters a, b and c, no doubled "a" where two pieces might meet out of step, and a whole
    // "abc" at the end.
    EXPECT_EQ(repeated.find_first_not_of("abc"), std::string::npos);
    EXPECT_EQ(repeated.find("aa"), std::string::npos);
    EXPECT_EQ(repeated.substr(repeated.size() - 3), "abc");
}

TEST_F(StringBuiltins, ForeachWalksCodePointsBothWays)
{
    std::vector<std::string> calls;
    // The callback gets the character and its position, and each call is noted as "h@1". It writes
    // to calls by reference, so calls must outlive every use of record.
    TestValue record = Callback(
        [&calls](RValue&, int, RValue* args)
        { calls.push_back(std::string(RValue_GetStringText(&args[0])) + "@" + TextOf(&args[1])); });
    const struct
    {
        // Holds the start position and the length, or nothing to walk the whole text. A negative
        // start counts from the end and a negative length walks backwards: -1 and -2 visit 5, then
        // 4. Start 0 is taken as 1. Start 9 is held at 6, just past the end, so going backwards
        // first passes an empty character; going forwards there is nothing to visit.
        std::vector<double> range;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, {"h@1", "\xC3\xA9@2", "l@3", "l@4", "o@5"}},
        {{2, 2}, {"\xC3\xA9@2", "l@3"}},
        {{-1, -2}, {"o@5", "l@4"}},
        {{3, -9}, {"l@3", "\xC3\xA9@2", "h@1"}},
        {{0, 1}, {"h@1"}},
        {{9, -2}, {"@6", "o@5"}},
        {{9, 2}, {}},
    };
    for (const auto& c : cases)
    {
        calls.clear();
        if (c.range.empty())
            CallBuiltin("string_foreach", {Str(kHello), record});
        else
            CallBuiltin("string_foreach", {Str(kHello), record, Num(c.range[0]), Num(c.range[1])});
        EXPECT_EQ(calls, c.expected) << c.range.size();
    }
    EXPECT_EQ(ReportedError([] { CallBuiltin("string_foreach", {Str("x"), Str("y")}); }),
              "string_foreach :: argument 1 is neither a method or a function");
}

TEST(Utf8Routines, DecodeEncodeAndCompare)
{
    // The points sit at the edges where the encoded length changes: 0x7FF is the last with two
    // bytes, 0x800 the first with three, 0xFFFF the last with three, and 0x10000 the first with
    // four.
    const uint32_t points[] = {0x41, 0xE9, 0x7FF, 0x800, 0x20AC, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    for (uint32_t c : points)
    {
        // Room for the longest sequence of four bytes and a terminator, which the zero fill
        // supplies for Utf8_Length.
        char buffer[5] = {};
        char* cursor = buffer;
        Utf8_PutChar(cursor, c);
        EXPECT_EQ(cursor - buffer, Utf8_EncodedLength(c));
        const char* read = buffer;
        EXPECT_EQ(Utf8_GetChar(read), c);
        EXPECT_EQ(read, cursor);
        EXPECT_EQ(Utf8_Length(buffer), 1);
    }
    // A sequence cut short by the end stops at the terminator.
    const char cut[] = "a\xE2\x82";
    // p starts at E2, the lead of a three-byte sequence of which two bytes are there. Reading must
    // end at cut + 3, the terminator, and Utf8_Next must not step over it.
    const char* p = cut + 1;
    Utf8_GetChar(p);
    EXPECT_EQ(p, cut + 3);
    EXPECT_EQ(Utf8_Next(p), p);

    // Word-at-a-time counting agrees with the byte rule at every alignment.
    const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\x80\x80 long enough to span words";
    // Dropping up to seven bytes changes which bytes share a word. Some of the texts then begin
    // inside a sequence, as with skip 2, which starts at A9.
    for (size_t skip = 0; skip < 8; ++skip)
    {
        const std::string text = mixed.substr(skip);
        int32_t expected = 0;
        // Bytes of the form 10xxxxxx continue a character and are not counted, even stray ones
        // such as the two 80 bytes after the z.
        for (unsigned char b : text)
            expected += (b & 0xC0) != 0x80;
        EXPECT_EQ(Utf8_Length(text.c_str()), expected) << skip;
    }

    EXPECT_EQ(Utf8_CompareN("abc", "abd", 2), 0);
    EXPECT_LT(Utf8_CompareN("abc", "abd", 3), 0);
    EXPECT_EQ(Utf8_CompareN("", "", 0), 0);
    EXPECT_EQ(Utf8_CompareNoCase("HeLLo", "hello"), 0);
    EXPECT_NE(Utf8_CompareNoCase("hello", "help"), 0);
    const char path[] = "a/b\\c/d";
    // Either separator counts and the later one wins: here the slash at index 5, not the backslash
    // at 3.
    EXPECT_EQ(Utf8_FindLastOf(path, '/', '\\'), path + 5);
    EXPECT_EQ(Utf8_FindLastOf("abc", '/', '\\'), nullptr);
    // U+2028, the line separator, and U+FEFF, the byte order mark, count as whitespace; U+202A,
    // close to the first, does not.
    EXPECT_TRUE(Utf8_IsWhitespace("\xE2\x80\xA8"));
    EXPECT_TRUE(Utf8_IsWhitespace("\xEF\xBB\xBF"));
    EXPECT_FALSE(Utf8_IsWhitespace("\xE2\x80\xAA"));
}
} // namespace
