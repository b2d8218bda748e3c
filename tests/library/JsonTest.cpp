/*
 * Tests the JSON builtins in both directions: json_parse and json_stringify work on script values,
 * json_decode and json_encode on ds maps. Outputs are compared either as exact text, where the
 * printed form matters, or through CanonicalText, which parses the output again and prints it in
 * one fixed form so that spacing and member order drop out. A corpus file supplies the broad round
 * trips, and the other tests pin down numbers, wrapping, nesting, prototypes and errors.
 */
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/json/Json_Text.h"
#include "runtime/json/Json_Value.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <json-c/json.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
class Json : public ::testing::Test
{
protected:
    void SetUp() override { Builtins_RegisterFile(); }

    static std::string Text(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue r = CallBuiltin(name, args);
        EXPECT_EQ(RValue_GetKind(r.get()), VALUE_STRING) << name;
        return RValue_GetStringText(r.get());
    }
    // The map's value under a key (the unset value when it has none).
    static const RValue* Find(double map, const char* key)
    {
        // Static because the function returns a pointer to it. Otherwise the result points into
        // the map's own entry, and the map index must be a live one, as it is used without a
        // check.
        static const RValue kNone = Unset().v;
        TestValue name = Str(key);
        const DsMapEntry* found = g_DsMaps.Get(static_cast<int32_t>(map))->Find(name.get());
        return found != nullptr ? &found->value : &kNone;
    }

    LibraryTable m_table;
};

// Canonical text of a parsed JSON value: compact, keys sorted, every
// character outside printable ASCII as \uXXXX (UTF-16 units), reals "%.17g"
// with ".0" added to whole numbers.
std::string Canonical(json_object* json);

std::string CanonicalString(const std::string& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits of the lead byte: 1F for two bytes, 0F for three, 07 for
        // four.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        char unit[16];
        if (code == '"' || code == '\\')
            out += '\\', out += static_cast<char>(code);
        else if (code >= 0x20 && code <= 0x7E)
            out += static_cast<char>(code);
        else if (code < 0x10000)
            std::snprintf(unit, sizeof unit, "\\u%04x", code), out += unit;
        else
        {
            // Above FFFF a character becomes a surrogate pair. For 1F600 the rest after
            // subtracting 10000 is F600; its upper bits give D83D and its lower ten DE00. The
            // twelve characters and the end mark fit into unit.
            std::snprintf(unit, sizeof unit, "\\u%04x\\u%04x", 0xD800 + ((code - 0x10000) >> 10),
                          0xDC00 + ((code - 0x10000) & 0x3FF));
            out += unit;
        }
    }
    return out + "\"";
}

std::string Canonical(json_object* json)
{
    char number[40];
    switch (json_object_get_type(json))
    {
    case json_type_null:
        return "null";
    case json_type_boolean:
        return json_object_get_boolean(json) ? "true" : "false";
    case json_type_int:
        // Integers get no ".0", so an integer and a real of the same value stay different in the
        // canonical text.
        std::snprintf(number, sizeof number, "%" PRId64, json_object_get_int64(json));
        return number;
    case json_type_double:
    {
        std::snprintf(number, sizeof number, "%.17g", json_object_get_double(json));
        std::string text = number;
        // An exponent already marks a real, and the n catches nan and inf, so 3 becomes 3.0 while
        // 1e+22 stays as it is.
        return text.find_first_of(".en") == std::string::npos ? text + ".0" : text;
    }
    case json_type_string:
        // Passed on as a C string, so the text ends at the first zero byte if it holds one.
        return CanonicalString(json_object_get_string(json));
    case json_type_array:
    {
        std::string out = "[";
        for (size_t i = 0; i < json_object_array_length(json); ++i)
            out += (i ? "," : "") + Canonical(json_object_array_get_idx(json, i));
        return out + "]";
    }
    case json_type_object:
    {
        // Pairs each key with a borrowed pointer; the values still belong to the object and are
        // not released here.
        std::vector<std::pair<std::string, json_object*>> members;
        json_object_object_foreach(json, key, value) members.emplace_back(key, value);
        // Strings compare by unsigned bytes, which for UTF-8 is the order of the code points.
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out = "{";
        for (size_t i = 0; i < members.size(); ++i)
            out += (i ? "," : "") + CanonicalString(members[i].first) + ":" + Canonical(members[i].second);
        return out + "}";
    }
    }
    return "?";
}

std::string CanonicalText(const std::string& text)
{
    // json-c represents the JSON null as a null pointer, so null and text that does not parse both
    // end up as "null" here.
    json_object* json = Json_ParseText(text.c_str());
    const std::string out = json != nullptr ? Canonical(json) : "null";
    // Released only after the text has been built; json_object_put accepts a null pointer.
    json_object_put(json);
    return out;
}

// The corpus and its expected round trips come from Python's json module
// (tests/fixtures/json/generate_corpus.py).
TEST_F(Json, RoundTripsAgreeWithTheReferenceCorpus)
{
    std::ifstream corpus(BM_SOURCE_DIR "/tests/fixtures/json/corpus.txt");
    ASSERT_TRUE(corpus.is_open());
    std::string input;
    std::string parsed;
    std::string decoded;
    int cases = 0;
    // A case takes three lines: the input, the canonical text expected after json_parse and
    // json_stringify, and the one expected after json_decode and json_encode.
    while (std::getline(corpus, input) && std::getline(corpus, parsed) && std::getline(corpus, decoded))
    {
        ++cases;
        if (input == "null") // parses to nothing
        {
            EXPECT_EQ(ReportedError([&] { CallBuiltin("json_parse", {Str(input.c_str())}); }), "JSON parse error");
            continue;
        }
        TestValue value = CallBuiltin("json_parse", {Str(input.c_str())});
        EXPECT_EQ(CanonicalText(Text("json_stringify", {value})), parsed) << input;
        // A dash means that there is no map round trip to compare for this input.
        if (decoded == "-")
            continue;
        const double map = CallReal("json_decode", {Str(input.c_str())});
        // A negative index means that no map was made, and encoding it would only give an empty
        // text.
        ASSERT_GE(map, 0) << input;
        EXPECT_EQ(CanonicalText(Text("json_encode", {Num(map)})), decoded) << input;
    }
    // Guards against a short or empty corpus, with which the loop would pass without checking
    // much.
    EXPECT_EQ(cases, 300);
}

TEST_F(Json, NumbersPrintInTheirFixedForms)
{
    const double map = DsMap_CreateIndex(DS_MAP_DEFAULT_BUCKETS);
    TestValue key = Str("a");
    TestValue one = Num(1);
    g_DsMaps.Get(static_cast<int32_t>(map))->Add(key.get(), one.get());
    // The real 1 is written as 1.0; the second argument of the next call turns on line breaks and
    // indentation.
    EXPECT_EQ(Text("json_encode", {Num(map)}), "{\"a\":1.0}");
    EXPECT_EQ(Text("json_encode", {Num(map), Bool(true)}), "{\n  \"a\":1.0\n}");
    // An index that names no map gives an empty text.
    EXPECT_EQ(Text("json_encode", {Num(-1)}), "");
    EXPECT_EQ(Text("json_encode", {Num(99999)}), "");

    struct Case
    {
        TestValue value;
        const char* text;
    };
    // 64-bit integers have several forms here: 2147483646 prints as an integer, 2147483647 and
    // 2^40 as reals, and 2^62 + 1, which a double cannot hold exactly, as a tagged string with its
    // hex digits. Not-a-number and infinity are tagged strings as well, because JSON has no number
    // for them.
    const Case cases[] = {
        {Num(0.1), "0.10000000000000001"},
        {Num(std::nan("")), "\"@@nan$$\""},
        {Num(-INFINITY), "\"@@-infinity$$\""},
        {Int64(int64_t{1} << 40), "1099511627776.0"},
        {Int64((int64_t{1} << 62) + 1), "\"@i64@4000000000000001$i64$\""},
        {Int64(2147483647), "2147483647.0"},
        {Int64(2147483646), "2147483646"},
        {Int32(-5), "-5"},
        {Bool(true), "true"},
        {BoolPayload(std::nan("")), "true"},
        {Undefined(), "null"},
        {Ptr(nullptr), "null"},
        {Str("a/b"), "\"a\\/b\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text("json_stringify", {c.value}), c.text) << c.text;

    // The tagged string is turned back into the integer, so the value survives the round trip
    // exactly.
    TestValue big = CallBuiltin("json_parse", {Str("\"@i64@4000000000000001$i64$\"")});
    EXPECT_TRUE(SameValue(big.get(), Int64((int64_t{1} << 62) + 1).get()));
    // Too large for 32 bits and therefore kept as a 64-bit integer, while the smaller number below
    // arrives as a real.
    TestValue wide = CallBuiltin("json_parse", {Str("3000000000")});
    EXPECT_TRUE(SameValue(wide.get(), Int64(3000000000).get()));
    TestValue small = CallBuiltin("json_parse", {Str("-2147483647")});
    EXPECT_TRUE(SameValue(small.get(), Num(-2147483647).get()));
    const double decoded = CallReal("json_decode", {Str("{\"n\":3000000000,\"t\":true}")});
    // The value stops at the 32-bit maximum and does not wrap around, which would have given
    // -1294967296.
    EXPECT_EQ(Find(decoded, "n")->real, 2147483647); // taken as a 32-bit integer
    // json_decode stores true as a real, so a map does not keep it apart from a number.
    EXPECT_EQ(Find(decoded, "t")->kind, VALUE_REAL);
}

TEST_F(Json, ParseForTheWallpaperLinkTellsTextThatDoesNotParse)
{
    TestValue value;
    // A null text counts as success and gives undefined; only text that does not parse returns
    // false.
    EXPECT_TRUE(Json_Parse(&value.v, nullptr));
    EXPECT_EQ(value.v.kind, VALUE_UNDEFINED);
    EXPECT_FALSE(Json_Parse(&value.v, "{\"a\":"));
    EXPECT_TRUE(Json_Parse(&value.v, "null"));
    EXPECT_EQ(RValue_GetKind(&value.v), VALUE_PTR) << "the JSON null is a null pointer";
    EXPECT_TRUE(Json_Parse(&value.v, "[1, 2.5]"));
    ASSERT_EQ(RValue_GetKind(&value.v), VALUE_ARRAY);
}

TEST_F(Json, DecodeWrapsWhatIsNoObject)
{
    // The byte order mark is dropped but the blanks around the word are kept in the wrapped
    // string.
    const double word = CallReal("json_decode", {Str("\xEF\xBB\xBF  hello ")});
    EXPECT_TRUE(SameValue(Find(word, "default"), Str("  hello ").get()));
    const double array = CallReal("json_decode", {Str(" [1, 2] ")});
    // The array becomes a ds list, and the entry's kind marks the stored number as a list index.
    EXPECT_EQ(Find(array, "default")->kind, DS_MARK_LIST);
    // The number is first turned into text with two decimals, and that text is what gets wrapped.
    const double number = CallReal("json_decode", {Num(2.5)});
    EXPECT_TRUE(SameValue(Find(number, "default"), Str("2.50").get()));
    // A broken object is not wrapped like the plain word above; it gives -1, as the empty text
    // does.
    EXPECT_EQ(CallReal("json_decode", {Str("{\"a\": \"b}")}), -1);
    EXPECT_EQ(CallReal("json_decode", {Str("")}), -1);

    // Too deep for the nesting limit as an array, but fine as a wrapped string.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const double wrapped = CallReal("json_decode", {Str(deep.c_str())});
    EXPECT_TRUE(SameValue(Find(wrapped, "default"), Str(deep.c_str()).get()));
}

TEST_F(Json, ParseAndStringifyOfStructs)
{
    TestValue parsed = CallBuiltin("json_parse", {Str("{\"a\":null,\"b\":[1,{\"c\":\"x\"}]}")});
    ASSERT_EQ(RValue_GetKind(parsed.get()), VALUE_OBJECT);
    EXPECT_STREQ(parsed->pObj->m_pClassName, "___struct___");
    const RValue* a = parsed->pObj->FindMemberByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(RValue_GetKind(a), VALUE_PTR);
    // The 1 in the input comes back as 1.0 because json_parse made it a real.
    EXPECT_EQ(CanonicalText(Text("json_stringify", {parsed})), "{\"a\":null,\"b\":[1.0,{\"c\":\"x\"}]}");

    TestValue withMethod = NewStruct();
    SetMember(withMethod, "n", Num(2));
    // A member holding a function is left out of the output.
    SetMember(withMethod, "m", FunctionValue([](RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}));
    EXPECT_EQ(Text("json_stringify", {withMethod}), "{\"n\":2.0}");

    // Prototype members follow the own ones, an own member hiding a
    // prototype's of the same name; a struct met inside itself is null.
    TestValue base = NewStruct();
    SetMember(base, "hp", Num(1));
    SetMember(base, "kind", Str("base"));
    SetMember(base, "attack", FunctionValue([](RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}));
    TestValue hero;
    JS_NewObjectWithPrototype(&hero.v, base->pObj);
    SetMember(hero, "hp", Num(5));
    SetMember(hero, "me", hero);
    // hp is the hero's own 5 and not the base's 1, kind comes from the prototype, and attack is a
    // function and left out. The keys are sorted for the comparison, so this checks which members
    // are written and not their order.
    EXPECT_EQ(CanonicalText(Text("json_stringify", {hero})), "{\"hp\":5.0,\"kind\":\"base\",\"me\":null}");

    // A map holding itself writes the inner occurrence as null.
    const double map = DsMap_CreateIndex(DS_MAP_DEFAULT_BUCKETS);
    TestValue key = Str("me");
    RValue self;
    RValue_FromReal(&self, map);
    // The map index alone would be written as a number; this kind makes json_encode follow it as a
    // nested map.
    self.kind = DS_MARK_MAP;
    g_DsMaps.Get(static_cast<int32_t>(map))->Add(key.get(), &self);
    EXPECT_EQ(Text("json_encode", {Num(map)}), "{\"me\":null}");

    // An empty text is no error but gives undefined, unlike the cut object two lines on.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("json_parse", {Str("")}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("json_parse", {Num(1)}); }), "json_parse : expects a string argument");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("json_parse", {Str("{\"a\":")}); }), "JSON parse error");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("json_stringify", {}); }), "json_stringify expects a parameter");

    // The nesting limit: 128 levels parse, 129 do not.
    const std::string ok = std::string(128, '[') + std::string(128, ']');
    const std::string tooDeep = std::string(129, '[') + std::string(129, ']');
    EXPECT_EQ(RValue_GetKind(CallBuiltin("json_parse", {Str(ok.c_str())}).get()), VALUE_ARRAY);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("json_parse", {Str(tooDeep.c_str())}); }), "JSON parse error");
}

// Parsed structs are plain script structs: they print, alone and inside an
// array, as a script's struct does, name themselves "struct", and hold only
// the parsed members.
TEST_F(Json, ParsedStructsPrintAsScriptStructs)
{
    TestValue parsed = CallBuiltin("json_parse", {Str("{\"a\":{\"b\":\"x\"}}")});
    // The string builtin writes member names bare and quotes the nested text.
    EXPECT_EQ(Text("string", {parsed}), "{ a : { b : \"x\" } }");
    TestValue list = CallBuiltin("json_parse", {Str("[{\"a\":1},2]")});
    EXPECT_EQ(Text("string", {list}), "[ { a : 1 },2 ]");
    EXPECT_EQ(Text("instanceof", {parsed}), "struct");
    TestValue names = CallBuiltin("variable_struct_get_names", {parsed});
    ASSERT_EQ(RValue_GetKind(names.get()), VALUE_ARRAY);
    // Exactly one name, so nothing besides the parsed member shows up among the struct's
    // variables.
    EXPECT_EQ(names->pArray->Length(), 1);
    EXPECT_EQ(Text("json_stringify", {parsed}), "{\"a\":{\"b\":\"x\"}}");
}
} // namespace
