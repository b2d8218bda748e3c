// The string builtins on 1 KiB texts, ASCII and mixed UTF-8, called through
// the builtin table as game code calls them. Each reports "ratio": its time
// per call over the standard library doing the same work on std::string.
#include "library/builtins/Builtins_Library.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
// 1 KiB of text: ASCII words, or words mixing 1- to 4-byte code points.
std::string MakeText(bool mixed)
{
    // Both branches read the same table shape, so entry i % 4 exists in either. One round of four
    // words is 23 bytes in ASCII and 26 in mixed.
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta "};
    const char* mixedWords[] = {"\xC3\xA9t\xC3\xA9 ", "\xE2\x82\xAC" "uro ", "z\xF0\x9F\x98\x80z ", "plain "};
    std::string text;
    for (int i = 0; text.size() < 1024; ++i)
        text += (mixed ? mixedWords : words)[i % 4];
    // The loop stops at the first word that reaches 1024 bytes, so the cut can fall inside a word
    // or, in mixed text, inside a code point.
    text.resize(1024);
    // Never end inside a code point.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    // The loop above strips continuation bytes, which can leave a bare lead byte (0xC0 or higher)
    // at the end; it goes too. An ASCII last byte stops both loops at once.
    while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0)
        text.pop_back();
    // No word contains "!", so the search in string_pos has to go through the whole text before it
    // finds its match.
    return text + "!";
}

// Constructing one fills the global builtin table; the object itself holds no data.
struct Table
{
    Table()
    {
        // The variable map is global, so it is set up only if nothing has done so yet.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        Function_Clear();
        Builtins_RegisterMath();
    }
};

// The function-local static registers the builtins on the first call, and later calls only look
// up. The name must be one that Table registers, because the id found is used directly as the
// index.
TSLBuiltinFunction Builtin(const char* name)
{
    static Table s_table;
    int32_t id = -1;
    Function_Find(name, id);
    return g_pBuiltinFunctions[id].function;
}

// The caller owns the value and releases it with RValue_Destroy.
RValue Text(const std::string& s)
{
    RValue v;
    v.flags = 0;
    RValue_InitString(&v, s.c_str());
    return v;
}

RValue Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

// One builtin with its yardstick. The values that arguments returns belong to the caller. The
// reference returns a size only so that its work has a result to keep; nobody compares it with the
// builtin's result.
struct Case
{
    const char* builtin;
    std::function<std::vector<RValue>(const std::string&)> arguments;
    std::function<size_t(const std::string&)> reference; // the same work on std::string
};

// Counts the bytes that are not of the form 10xxxxxx, which gives one per code point in
// well-formed UTF-8: C3 A9 counts as 1, and so does F0 9F 98 80.
size_t CountCodePoints(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

const std::vector<Case>& Cases()
{
    // The position in this list is the benchmark's first argument, so a case added or removed also
    // needs the range at the registration changed.
    static const std::vector<Case> s_cases = {
        {"string_length", [](const std::string& s) { return std::vector<RValue>{Text(s)}; }, CountCodePoints},
        {"string_pos", [](const std::string& s) { return std::vector<RValue>{Text("!"), Text(s)}; },
         [](const std::string& s) { return s.find('!'); }},
        {"string_char_at", [](const std::string& s) { return std::vector<RValue>{Text(s), Number(500)}; },
         [](const std::string& s) { return std::string(1, s[CountCodePoints(s.substr(0, 500))]).size(); }},
        {"string_copy", [](const std::string& s) { return std::vector<RValue>{Text(s), Number(100), Number(400)}; },
         [](const std::string& s) { return s.substr(100, 400).size() + CountCodePoints(s.substr(0, 500)); }},
        {"string_replace_all", [](const std::string& s) { return std::vector<RValue>{Text(s), Text(" "), Text("__")}; },
         [](const std::string& s)
         {
             std::string out;
             // Comparing bytes works on mixed text too, since no byte of a multi-byte code point
             // equals a space.
             for (char c : s)
                 out += c == ' ' ? std::string("__") : std::string(1, c);
             return out.size();
         }},
        {"string_upper", [](const std::string& s) { return std::vector<RValue>{Text(s)}; },
         [](const std::string& s)
         {
             std::string out = s;
             // Changes only ASCII a to z, e.g. 97 to 65; bytes of multi-byte code points pass
             // through unchanged.
             std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
             return out.size();
         }},
        {"string_split", [](const std::string& s) { return std::vector<RValue>{Text(s), Text(" ")}; },
         [](const std::string& s)
         {
             std::vector<std::string> pieces;
             size_t from = 0;
             for (size_t at; (at = s.find(' ', from)) != std::string::npos; from = at + 1)
                 pieces.push_back(s.substr(from, at - from));
             // The rest after the last space is a piece as well: "alpha beta g!" is cut at 5 and
             // 10, and "g!" is added here, giving three pieces.
             pieces.push_back(s.substr(from));
             return pieces.size();
         }},
    };
    return s_cases;
}

// One call as game code makes it: a fresh undefined result, released after.
void CallOnce(TSLBuiltinFunction f, std::vector<RValue>& args)
{
    RValue result;
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
    // Passes no instances, only the arguments. The same args serve call after call, so they must
    // outlive them all.
    f(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    benchmark::DoNotOptimize(result);
    // Releasing is part of the measured call; without it, results that hold strings would pile up
    // over the iterations.
    RValue_Destroy(&result);
}

// Reads the clock only around the whole loop, so its cost is spread over all calls. The mean
// includes creating and releasing each result.
double CallNanoseconds(TSLBuiltinFunction f, std::vector<RValue>& args, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        CallOnce(f, args);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / calls;
}

double ReferenceNanoseconds(const Case& c, const std::string& text, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        benchmark::DoNotOptimize(c.reference(text));
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / calls;
}

// range(0): the case; range(1): 0 ASCII, 1 mixed UTF-8.
void BM_StringBuiltin(benchmark::State& state)
{
    const Case& c = Cases()[static_cast<size_t>(state.range(0))];
    const std::string text = MakeText(state.range(1) != 0);
    TSLBuiltinFunction f = Builtin(c.builtin);
    std::vector<RValue> args = c.arguments(text);
    for (auto _ : state)
        CallOnce(f, args);
    state.SetLabel(std::string(c.builtin) + (state.range(1) ? " mixed" : " ascii"));
    // Timed apart from the loop above, so the ratio rests on 2000 calls per side whatever
    // iteration count the library chose. A builtin at 3000 ns against 1500 ns gives 2.
    state.counters["ratio"] = CallNanoseconds(f, args, 2000) / ReferenceNanoseconds(c, text, 2000);
    for (RValue& a : args)
        RValue_Destroy(&a);
}
// The dense range includes its end, so 0 to 6 covers the seven cases, and with two kinds of text
// that makes 14 runs.
BENCHMARK(BM_StringBuiltin)->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}});
} // namespace
