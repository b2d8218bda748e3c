/*
 * Runs the array builtins by name, as a script would, and compares the return value, the array
 * left behind or the reported error with a fixed expectation. Arrays are mostly compared as text
 * through TextOf, so one string checks length, order and element values together. Test arrays are
 * largely built with array_push itself, which means a fault there shows up in many tests at once.
 * Callbacks are C++ lambdas wrapped as script functions; they often capture locals of the test by
 * reference, so those locals must outlive the builtin calls that use them.
 */
#include "base/support/Random.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/ValueConversion.h"
#include "tests/library/ScriptCallback.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
class ArrayBuiltins : public ::testing::Test
{
protected:
    // Callback bodies are held outside the fixture and may refer to locals of the finished test,
    // so they are dropped before the next test runs.
    void TearDown() override { CallbackBodies().clear(); }

    LibraryTable m_table;
    TestObjects m_objects;

    TestValue A(std::initializer_list<TestValue> elements) { return m_objects.Array(elements); }
    // A() needs a braced list, whose size is fixed where it is written, so values arriving in a
    // list of their own are pushed one by one. This relies on array_push changing the very array
    // that the handle refers to.
    TestValue Nums(std::initializer_list<double> values)
    {
        std::vector<TestValue> list;
        for (double v : values)
            list.push_back(Num(v));
        TestValue array = A({});
        for (const TestValue& v : list)
            CallBuiltin("array_push", {array, v});
        return array;
    }
};

// fn(element, position) records the position and answers with the element.
TestValue RecordPositions(std::vector<double>& positions)
{
    // The lambda holds a reference to positions, so the vector has to live until the builtin has
    // finished calling back.
    return Callback(
        [&positions](RValue& result, int, RValue* args)
        {
            positions.push_back(args[1].real);
            // Answering with the element suits several builtins at once: array_map gets a value to
            // store, and array_filter gets a non-zero number that counts as true.
            RValue_Assign(&result, &args[0]);
        });
}

TEST_F(ArrayBuiltins, RangesWalkForwardBackwardAndClipAtTheEnds)
{
    struct Case
    {
        const char* name;
        std::vector<TestValue> range; // offset, length
        std::vector<double> visited;
    };
    // Positions run from 0 to 4. A negative offset counts from the end, so -2 starts at 3, and a
    // negative length walks backward, so 4 with -2 visits 4 and 3. Offset 9 with length -2 visits
    // only 4: that fits a start pulled back to 5, one past the end, where the first of the two
    // steps finds no element. An offset of -100 starts at 0, NaN acts as 0, and a length of 0
    // visits nothing.
    const std::vector<Case> cases = {
        {"array_filter", {Num(-2)}, {3, 4}},
        {"array_map", {Num(4), Num(-2)}, {4, 3}},
        {"array_foreach", {Num(9), Num(-2)}, {4}},
        {"array_foreach", {}, {0, 1, 2, 3, 4}},
        {"array_foreach", {Num(1), Num(2)}, {1, 2}},
        {"array_foreach", {Num(-1), Num(-100)}, {4, 3, 2, 1, 0}},
        {"array_foreach", {Num(-100)}, {0, 1, 2, 3, 4}},
        {"array_foreach", {Num(std::nan("")), Num(1)}, {0}},
        {"array_foreach", {Num(5)}, {}},
        {"array_any", {Num(2), Num(0)}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<double> positions;
        TestValue fn = RecordPositions(positions);
        TestValue a = Nums({1, 2, 3, 4, 5});
        // The number of arguments is part of the case. A missing offset or length is really left
        // out of the call, not passed as some default value.
        switch (c.range.size())
        {
        case 0: CallBuiltin(c.name, {a, fn}); break;
        case 1: CallBuiltin(c.name, {a, fn, c.range[0]}); break;
        default: CallBuiltin(c.name, {a, fn, c.range[0], c.range[1]}); break;
        }
        EXPECT_EQ(positions, c.visited) << c.name << " with " << c.range.size() << " range arguments";
    }
}

TEST_F(ArrayBuiltins, CreationAndEditingTable)
{
    struct Case
    {
        const char* name;
        std::vector<TestValue> extra; // arguments after the array
        const char* array;            // the array afterwards
    };
    // Every case starts from [1,2]. Inserting at -1 goes before the last element, at 4 fills the
    // gap at positions 2 and 3 with zeros, and at -9 is held at the front. A resize pads with
    // zeros too, and a negative size empties the array.
    const std::vector<Case> cases = {
        {"array_insert", {Num(-1), Num(9)}, "[ 1,9,2 ]"},
        {"array_insert", {Num(4), Num(9)}, "[ 1,2,0,0,9 ]"},
        {"array_insert", {Num(0), Num(7), Num(8)}, "[ 7,8,1,2 ]"},
        {"array_insert", {Num(-9), Num(7)}, "[ 7,1,2 ]"},
        {"array_push", {Num(3), Str("x")}, "[ 1,2,3,\"x\" ]"},
        {"array_resize", {Num(4)}, "[ 1,2,0,0 ]"},
        {"array_resize", {Num(-3)}, "[  ]"},
        {"array_pop", {}, "[ 1 ]"},
        {"array_shift", {}, "[ 2 ]"},
    };
    for (const Case& c : cases)
    {
        TestValue a = Nums({1, 2});
        // The arguments are collected at run time because their number differs from case to case,
        // which a braced list for CallBuiltin cannot express. The builtin is therefore called
        // straight through the function table.
        std::vector<RValue> raw{a.v};
        for (const TestValue& e : c.extra)
            raw.push_back(e.v);
        int32_t id = -1;
        // A failed lookup must end the test here, as id would otherwise index the function table
        // with -1.
        ASSERT_TRUE(Function_Find(c.name, id));
        TestValue result = Undefined();
        g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        EXPECT_EQ(TextOf(a), c.array) << c.name;
    }

    // The count follows the same direction rule as a range length. Index 2 with count -2 removes
    // positions 2 and 1, leaving 1 and 4. Index 3 with count -2 in a three-element array covers 3
    // and 2, and only 2 exists, so one element goes. A start wholly past the end with a positive
    // count removes nothing.
    const struct
    {
        std::vector<double> array;
        double index, count;
        const char* after;
    } deletes[] = {
        {{1, 2, 3, 4}, 2, -2, "[ 1,4 ]"}, {{1, 2, 3}, 1, 10, "[ 1 ]"}, {{1, 2, 3}, -1, 1, "[ 1,2 ]"},
        {{1, 2, 3}, 3, -2, "[ 1,2 ]"},    {{1, 2, 3}, 0, 0, "[ 1,2,3 ]"}, {{1, 2, 3}, 9, 1, "[ 1,2,3 ]"},
    };
    for (const auto& d : deletes)
    {
        TestValue a = A({});
        for (double v : d.array)
            CallBuiltin("array_push", {a, Num(v)});
        CallBuiltin("array_delete", {a, Num(d.index), Num(d.count)});
        EXPECT_EQ(TextOf(a), d.after) << "delete at " << d.index << " count " << d.count;
    }

    // Without a fill value the elements are 0. A size of zero, a negative size and no size at all
    // each give an empty array, not an error.
    EXPECT_EQ(TextOf(CallBuiltin("array_create", {Num(3)})), "[ 0,0,0 ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_create", {Num(2), Str("x")})), "[ \"x\",\"x\" ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_create", {Num(0), Str("x")})), "[  ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_create", {Num(-1)})), "[  ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_create", {})), "[  ]");

    // Removing from an empty array, and the first and last of one, give undefined.
    for (const char* name : {"array_pop", "array_shift", "array_first", "array_last"})
        EXPECT_EQ(RValue_GetKind(CallBuiltin(name, {A({})}).get()), VALUE_UNDEFINED) << name;
    EXPECT_EQ(CallReal("array_first", {Nums({4, 5})}), 4);
    EXPECT_EQ(CallReal("array_last", {Nums({4, 5})}), 5);
    TestValue b = Nums({4, 5});
    EXPECT_EQ(CallReal("array_pop", {b}), 5);
}

TEST_F(ArrayBuiltins, CreateExtCallsDownwardsAndCopyHandlesOverlap)
{
    std::vector<double> order;
    TestValue fn = Callback(
        [&order](RValue& result, int, RValue* args)
        {
            order.push_back(args[0].real);
            RValue_FromReal(&result, args[0].real * 10);
        });
    // The callback receives each index and is called from the highest down, yet every result lands
    // at its own index. Storing in call order would have given 20, 10, 0 instead.
    EXPECT_EQ(TextOf(CallBuiltin("array_create_ext", {Num(3), fn})), "[ 0,10,20 ]");
    EXPECT_EQ(order, (std::vector<double>{2, 1, 0}));

    TestValue dest = Nums({1, 2, 3, 4, 5});
    // The arguments are destination, destination index, source, source index and length. Positions
    // 0 to 2 go to 1 to 3 of the same array, and a plain ascending copy would read what it had
    // just written and give 1,1,1,1,5.
    CallBuiltin("array_copy", {dest, Num(1), dest, Num(0), Num(3)});
    EXPECT_EQ(TextOf(dest), "[ 1,1,2,3,5 ]") << "a copy to a higher index within one array";
    TestValue grown = Nums({1});
    // Source index -1 is position 2 and length -2 walks back from it, reading 9 and then 8. The
    // destination is still written upward, at 3 and 4, and the gap at 1 and 2 is filled with
    // zeros.
    CallBuiltin("array_copy", {grown, Num(3), Nums({7, 8, 9}), Num(-1), Num(-2)});
    EXPECT_EQ(TextOf(grown), "[ 1,0,0,9,8 ]") << "backward source walk, destination grows";
    TestValue negative = Nums({1, 2, 3});
    // Destination index -1 is position 2, so 7 replaces the 3 and 8 extends the array by one.
    CallBuiltin("array_copy", {negative, Num(-1), Nums({7, 8}), Num(0), Num(2)});
    EXPECT_EQ(TextOf(negative), "[ 1,2,7,8 ]");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_copy", {negative, Num(0), negative, Num(0)}); }),
              "array_copy :: takes 5 arguments");
}

// A length past what an array holds, or than memory, is refused naming the
// builtin and the length; it is never wrapped into a smaller one. The array
// being resized stays as it was.
TEST_F(ArrayBuiltins, LengthsPastWhatAnArrayHoldsAreRefused)
{
    TestValue fn = Callback([](RValue& result, int, RValue*) { RValue_FromReal(&result, 1); });
    TestValue kept = Nums({1, 2});
    struct Case
    {
        std::function<void()> call;
        const char* error;
    };
    // 4294967297 is 2^32 + 1, so a length cut to 32 bits would become 1 and quietly give a
    // one-element array. Likewise 1e10 would shrink to 1410065408.
    const Case cases[] = {
        {[] { CallBuiltin("array_create", {Num(1e10)}); }, "array_create :: an array of 10000000000 elements is too large"},
        {[] { CallBuiltin("array_create", {Num(4294967297.0), Str("x")}); },
         "array_create :: an array of 4294967297 elements is too large"},
        {[&] { CallBuiltin("array_create_ext", {Num(1e10), fn}); },
         "array_create_ext :: an array of 10000000000 elements is too large"},
        {[&] { CallBuiltin("array_resize", {kept, Num(1e10)}); },
         "array_resize :: an array of 10000000000 elements is too large"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedError(c.call), c.error);
    EXPECT_EQ(TextOf(kept), "[ 1,2 ]");
}

TEST_F(ArrayBuiltins, SearchAndFunctionalResults)
{
    // The cast is needed because % does not work on a double.
    TestValue isEven = Callback([](RValue& result, int, RValue* args)
                                { RValue_FromBool(&result, static_cast<int64_t>(args[0].real) % 2 == 0); });
    TestValue a = Nums({1, 2, 3, 4, 5});
    EXPECT_EQ(CallReal("array_find_index", {a, isEven}), 1);
    // Walking back from position 4 meets 5 first and then the even 4. The answer is its position
    // in the whole array, 3, not the number of steps taken.
    EXPECT_EQ(CallReal("array_find_index", {a, isEven, Num(-1), Num(-5)}), 3);
    EXPECT_EQ(CallReal("array_get_index", {a, Num(4)}), 3);
    // The range covers positions 0 to 2 and the value 4 sits at 3, so it is not found and the
    // answer is -1.
    EXPECT_EQ(CallReal("array_get_index", {a, Num(4), Num(0), Num(3)}), -1);
    EXPECT_EQ(CallReal("array_get_index", {a, Num(4.000001)}), 3) << "equality within the maths epsilon";
    EXPECT_TRUE(CallBuiltin("array_contains", {a, Num(5)})->real);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("array_contains", {a, Num(5)}).get()), VALUE_BOOL);
    EXPECT_FALSE(CallBuiltin("array_contains", {a, Num(5), Num(0), Num(4)})->real);
    EXPECT_TRUE(CallBuiltin("array_any", {a, isEven})->real);
    EXPECT_FALSE(CallBuiltin("array_all", {a, isEven})->real);
    // With no element to fail the test, array_all answers true.
    EXPECT_TRUE(CallBuiltin("array_all", {A({}), isEven})->real);

    EXPECT_TRUE(CallBuiltin("array_contains_ext", {Nums({1, 1}), Nums({1, 2}), Bool(true)})->real);
    EXPECT_FALSE(CallBuiltin("array_contains_ext", {Nums({1, 3}), Nums({1, 2}), Bool(true)})->real);
    EXPECT_TRUE(CallBuiltin("array_contains_ext", {Nums({1, 3}), Nums({1, 2})})->real);
    EXPECT_TRUE(CallBuiltin("array_contains_ext", {Nums({1}), A({}), Bool(false)})->real);

    EXPECT_EQ(TextOf(CallBuiltin("array_filter", {a, isEven})), "[ 2,4 ]");
    // Copying ends at the first element the callback rejects, here 3.
    EXPECT_EQ(TextOf(CallBuiltin("array_copy_while", {a, Callback<1>([](RValue& r, int, RValue* args)
                                                                  { RValue_FromBool(&r, args[0].real < 3); })})),
              "[ 1,2 ]");
    TestValue filtered = Nums({1, 2, 3, 4, 5});
    // The _ext form packs the kept elements at the front of the same array and returns how many
    // there are. It does not shorten the array, so the caller needs the returned 2 to know where
    // the valid part ends.
    EXPECT_EQ(CallReal("array_filter_ext", {filtered, isEven}), 2);
    EXPECT_EQ(TextOf(filtered), "[ 2,4,3,4,5 ]") << "later positions keep their old values";
    TestValue doubled = Nums({1, 2, 3});
    TestValue twice = Callback([](RValue& r, int, RValue* args) { RValue_FromReal(&r, args[0].real * 2); });
    // The result counts the elements processed, 2 from offset 1 onward, and the element before the
    // offset keeps its value.
    EXPECT_EQ(CallReal("array_map_ext", {doubled, twice, Num(1)}), 2);
    EXPECT_EQ(TextOf(doubled), "[ 1,4,6 ]");

    int calls = 0;
    TestValue sum = Callback(
        [&calls](RValue& r, int, RValue* args)
        {
            ++calls;
            RValue_FromReal(&r, args[0].real + args[1].real);
        });
    // With an initial value an empty array simply returns it, and a single element without one is
    // returned as it is. Neither case may call the callback, which the counter confirms.
    EXPECT_EQ(CallReal("array_reduce", {A({}), sum, Num(5)}), 5);
    EXPECT_EQ(CallReal("array_reduce", {Nums({7}), sum}), 7);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CallReal("array_reduce", {a, sum}), 15);
    // The initial 100 is followed by positions 4 and 3, so 100 + 5 + 4 gives 109.
    EXPECT_EQ(CallReal("array_reduce", {a, sum, Num(100), Num(-1), Num(-2)}), 109);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_reduce", {A({}), sum}); }),
              "array_reduce :: called with both empty array and no initial value");
}

TEST_F(ArrayBuiltins, CallbacksThatShortenTheArraySkipTheLostPositions)
{
    TestValue a = Nums({1, 2, 3, 4});
    std::vector<double> seen;
    TestValue shrink = Callback(
        [&](RValue&, int, RValue* args)
        {
            seen.push_back(args[1].real);
            CallBuiltin("array_resize", {a, Num(2)});
        });
    // The first call cuts the array from four elements to two while the walk is under way.
    // Position 1 still exists and is visited, whereas 2 and 3 are passed over without a call.
    CallBuiltin("array_foreach", {a, shrink});
    EXPECT_EQ(seen, (std::vector<double>{0, 1}));
    TestValue b = Nums({1, 2, 3});
    TestValue cut = Callback<1>([&](RValue&, int, RValue*) { CallBuiltin("array_resize", {b, Num(1)}); });
    // The result keeps the three elements the array had at the start. Position 0 is undefined
    // because the callback sets no result, and the lost positions 1 and 2 stay 0.
    EXPECT_EQ(TextOf(CallBuiltin("array_map", {b, cut})), "[ undefined,0,0 ]");
}

TEST_F(ArrayBuiltins, SetOperationsAndEquality)
{
    // A value repeated in the first array appears once in the result, and the order is that of the
    // first array, not of the third.
    EXPECT_EQ(TextOf(CallBuiltin("array_intersection", {Nums({1, 2, 2, 3}), Nums({2, 3}), Nums({3, 2, 9})})), "[ 2,3 ]");
    // Membership is needed in every array: 1 is absent from the second and 2 from the third. The
    // doubled 2 must not make up for the array that lacks it.
    EXPECT_EQ(TextOf(CallBuiltin("array_intersection", {Nums({1, 2}), Nums({2, 2}), Nums({1})})), "[  ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_union", {Nums({1, 2}), Nums({2, 3})})), "[ 1,2,3 ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_union", {A({Str("a"), Num(1)}), A({Str("a"), Str("b")})})), "[ \"a\",1,\"b\" ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_concat", {Nums({1}), A({}), Nums({2, 3})})), "[ 1,2,3 ]");
    EXPECT_EQ(TextOf(CallBuiltin("array_unique", {Nums({3, 1, 3, 2, 1})})), "[ 3,1,2 ]");
    // The range is walked from the end, reading 1, 2, 3, 1, 3, so the first sighting of each
    // value, and with it the order of the result, differs from the forward call.
    EXPECT_EQ(TextOf(CallBuiltin("array_unique", {Nums({3, 1, 3, 2, 1}), Num(-1), Num(-5)})), "[ 1,2,3 ]");
    TestValue inPlace = Nums({3, 1, 3, 2, 1});
    // As with array_filter_ext, the 3 unique values are packed at the front and the array keeps
    // its length, so the old 2 and 1 remain behind them.
    EXPECT_EQ(CallReal("array_unique_ext", {inPlace}), 3);
    EXPECT_EQ(TextOf(inPlace), "[ 3,1,2,2,1 ]");
    for (const char* name : {"array_concat", "array_union", "array_intersection"})
        EXPECT_EQ(ReportedError([&] { CallBuiltin(name, {Nums({1})}); }),
                  std::string(name) + " :: needs at least 2 arguments to operate on");

    EXPECT_TRUE(CallBuiltin("array_equals", {A({Num(1), Nums({2})}), A({Num(1), Nums({2})})})->real);
    EXPECT_FALSE(CallBuiltin("array_equals", {Nums({1}), Nums({1, 2})})->real);
    EXPECT_FALSE(CallBuiltin("array_equals", {A({Num(1), Nums({2})}), A({Num(1), Nums({3})})})->real);
    // An array that holds itself is equal to itself rather than recursing without end.
    TestValue cyclic = Nums({1});
    CallBuiltin("array_push", {cyclic, cyclic});
    EXPECT_TRUE(CallBuiltin("array_equals", {cyclic, cyclic})->real);
    // Takes the array out of itself again, so that no cycle is left when the test ends.
    CallBuiltin("array_pop", {cyclic});
}

TEST_F(ArrayBuiltins, SortingByOrderAndByComparator)
{
    TestValue a = A({Num(3), Num(1), Num(2)});
    CallBuiltin("array_sort", {a, Bool(true)});
    EXPECT_EQ(TextOf(a), "[ 1,2,3 ]");
    CallBuiltin("array_sort", {a, Bool(false)});
    EXPECT_EQ(TextOf(a), "[ 3,2,1 ]");
    TestValue words = A({Str("pear"), Str("fig"), Str("apple")});
    TestValue byLength = Callback(
        [](RValue& r, int, RValue* args)
        {
            // The lengths become doubles before the subtraction. As unsigned values, 3 - 4 would
            // wrap to a huge positive number and reverse the order.
            RValue_FromReal(&r, static_cast<double>(std::strlen(RValue_GetStringText(&args[0]))) -
                                    static_cast<double>(std::strlen(RValue_GetStringText(&args[1]))));
        });
    CallBuiltin("array_sort", {words, byLength});
    EXPECT_EQ(TextOf(words), "[ \"fig\",\"pear\",\"apple\" ]");

    // A comparator that answers at random stays within the array and loses nothing.
    TestValue many = A({});
    for (int i = 0; i < 200; ++i)
        CallBuiltin("array_push", {many, Num(i)});
    TestValue chaos = Callback([](RValue& r, int, RValue*) { RValue_FromReal(&r, Random_Int(3) - 1.0); });
    CallBuiltin("array_sort", {many, chaos});
    // The random order cannot be predicted, so a second, ascending sort brings the survivors into
    // a known one. Any element lost or doubled by the first sort then shows up against 0 to 199.
    CallBuiltin("array_sort", {many, Bool(true)});
    TestValue expected = A({});
    for (int i = 0; i < 200; ++i)
        CallBuiltin("array_push", {expected, Num(i)});
    EXPECT_TRUE(CallBuiltin("array_equals", {many, expected})->real);

    // A comparator may itself sort another array.
    TestValue inner = Nums({2, 1});
    // The inner sort runs in the middle of the outer one, so whatever the sort remembers about its
    // current comparator or array has to survive a nested call. Both results are checked below.
    TestValue nested = Callback<1>(
        [&](RValue& r, int, RValue* args)
        {
            CallBuiltin("array_sort", {inner, Bool(true)});
            RValue_FromReal(&r, args[0].real - args[1].real);
        });
    TestValue outer = Nums({5, 4, 6});
    CallBuiltin("array_sort", {outer, nested});
    EXPECT_EQ(TextOf(outer), "[ 4,5,6 ]");
    EXPECT_EQ(TextOf(inner), "[ 1,2 ]");

    // The number 1 is a function index, not "ascending": the table's second
    // builtin (is_real) answers true, never "before", so the order stays.
    TestValue numbers = Nums({2, 1});
    CallBuiltin("array_sort", {numbers, Num(1)});
    EXPECT_EQ(TextOf(numbers), "[ 2,1 ]");
}

TEST_F(ArrayBuiltins, ReversingAndShuffling)
{
    EXPECT_EQ(TextOf(CallBuiltin("array_reverse", {Nums({1, 2, 3, 4})})), "[ 4,3,2,1 ]");
    // Given a range, the result holds only that range, here 2 and 3 reversed, and not the whole
    // array.
    EXPECT_EQ(TextOf(CallBuiltin("array_reverse", {Nums({1, 2, 3, 4}), Num(1), Num(2)})), "[ 3,2 ]");
    TestValue a = Nums({1, 2, 3, 4, 5});
    // Offset 4 with length -3 covers positions 4, 3 and 2. They are reversed in place and the
    // number covered is returned.
    EXPECT_EQ(CallReal("array_reverse_ext", {a, Num(4), Num(-3)}), 3);
    EXPECT_EQ(TextOf(a), "[ 1,2,5,4,3 ]");

    // 8 swaps per element, each drawing two positions: replayed here.
    Random_SetSeed(1234);
    TestValue source = Nums({1, 2, 3, 4, 5, 6});
    TestValue shuffled = CallBuiltin("array_shuffle", {source, Num(1), Num(4)});
    // The same seed makes the replay draw the same numbers as the builtin did. This holds only
    // while the builtin draws nothing beyond its swaps.
    Random_SetSeed(1234);
    std::vector<double> block = {2, 3, 4, 5};
    // Four elements in the range times 8 swaps each gives 32 rounds.
    for (int s = 0; s < 32; ++s)
    {
        // The drawn positions are relative to the block, not to the array. When i and j are equal
        // the swap changes nothing, but both draws still count.
        const int i = Random_Int(4);
        const int j = Random_Int(4);
        std::swap(block[static_cast<size_t>(i)], block[static_cast<size_t>(j)]);
    }
    TestValue expected = A({});
    for (double v : block)
        CallBuiltin("array_push", {expected, Num(v)});
    EXPECT_EQ(TextOf(shuffled), TextOf(expected));
    EXPECT_EQ(TextOf(source), "[ 1,2,3,4,5,6 ]") << "array_shuffle leaves its source alone";
    Random_SetSeed(1234);
    // Offset 4 with length -4 covers the same positions 1 to 4 as before, so the same seed must
    // give the same block, now inside the source itself.
    CallBuiltin("array_shuffle_ext", {source, Num(4), Num(-4)});
    // The substr drops the two characters of the opening "[ " and the two of the closing " ]",
    // leaving the bare list to put between the untouched 1 and 6.
    EXPECT_EQ(TextOf(source), "[ 1," + TextOf(expected).substr(2, TextOf(expected).size() - 4) + ",6 ]");
}

TEST_F(ArrayBuiltins, AccessorsAndLengths)
{
    TestValue a = Nums({1, 2});
    EXPECT_EQ(CallReal("array_get", {a, Num(1)}), 2);
    TestValue byPointer = Ptr(a.get());
    EXPECT_EQ(CallReal("array_get", {byPointer, Num(0)}), 1);
    // The pre form returns the value just stored and the post form below returns the one it
    // replaced. Writing at 3 in a two-element array grows it, with 0 at position 2.
    EXPECT_EQ(CallReal("array_set_pre", {a, Num(3), Num(7)}), 7);
    EXPECT_EQ(TextOf(a), "[ 1,2,0,7 ]");
    EXPECT_EQ(CallReal("array_set_post", {a, Num(0), Num(9)}), 1);
    EXPECT_EQ(TextOf(a), "[ 9,2,0,7 ]");
    // Reading at an index equal to the length is an error, whereas a write past the end extends
    // the array.
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_get", {a, Num(4)}); }), "array_get :: Index [4] out of range [4]");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_get", {Num(5), Num(0)}); }),
              "array_get :: argument 0 is not an array 0(00000000)");
    // A negative index is refused here and does not count from the end, unlike the offsets of the
    // range builtins.
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_set", {a, Num(-1), Num(0)}); }),
              "array_set :: variable Index [-1] out of range [4]");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_set", {Str("x"), Num(0), Num(0)}); }),
              "array_set :: argument 0 is not an array");

    TestValue grid = A({Nums({1, 2}), Num(3)});
    EXPECT_EQ(CallReal("array_get_2D", {grid, Num(0), Num(1)}), 2);
    // Only the row grows: index 2 is one past its end, so 8 is appended to it.
    CallBuiltin("array_set_2D", {grid, Num(0), Num(2), Num(8)});
    EXPECT_EQ(TextOf(grid), "[ [ 1,2,8 ],3 ]");
    EXPECT_EQ(CallReal("array_set_2D_post", {grid, Num(0), Num(0), Num(6)}), 1);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_set_2D", {grid, Num(1), Num(0), Num(0)}); }),
              "array_set_2D :: first referenced entry is not an array");
    // The expected message spells the name with a small d, unlike the name used for the call, and
    // the comparison is exact.
    EXPECT_EQ(ReportedError([&] { CallBuiltin("array_get_2D", {grid, Num(5), Num(0)}); }),
              "array_get_2d :: variable Index [5] out of range [2]");

    // A value that is no array gives undefined, while array_length_2d below gives 0 both for a row
    // that is not an array and for a row index past the end.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("array_length", {Num(5)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallReal("array_length_1d", {grid}), 2);
    EXPECT_EQ(CallReal("array_length_2d", {A({Nums({1, 2})}), Num(0)}), 2);
    EXPECT_EQ(CallReal("array_length_2d", {Nums({1}), Num(0)}), 0);
    EXPECT_EQ(CallReal("array_length_2d", {Nums({1}), Num(3)}), 0);
    EXPECT_EQ(CallReal("array_height_2d", {grid}), 2);
    EXPECT_EQ(CallReal("array_height_2d", {grid, Num(0)}), 0);
}

TEST_F(ArrayBuiltins, InPlaceBuiltinsRefuseImmutableArraysAndChangeSharedOnes)
{
    TestValue a = Nums({1, 2});
    TestValue alias = a; // another holder of the same array
    CallBuiltin("array_push", {a, Num(3)});
    // The push through one handle is visible through the other, so the array is not copied on
    // write.
    EXPECT_EQ(TextOf(alias), "[ 1,2,3 ]");
    a->pArray->m_arrayFlags |= ARRAY_FLAG_IMMUTABLE;
    // Bool(true) is passed to all five as a second argument, whether or not they need one; the
    // refusal must come first.
    for (const char* name : {"array_push", "array_pop", "array_shift", "array_sort", "array_reverse_ext"})
        EXPECT_EQ(ReportedError([&] { CallBuiltin(name, {a, Bool(true)}); }),
                  std::string(name) + " :: argument 0 cannot be an immutable array");
    EXPECT_EQ(TextOf(CallBuiltin("array_reverse", {a})), "[ 3,2,1 ]") << "reading builtins accept it";
    // This clears every flag bit, not just the immutable one, before the handles go out of scope.
    a->pArray->m_arrayFlags = 0;
}
} // namespace
