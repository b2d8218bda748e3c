// Effect descriptions read from info texts and made up from names: kinds
// and targets, parameters with their counts, defaults, ranges and sampler
// options, and the texts that give no usable description.
#include "graphics/backend/EffectDescription.h"

#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The name argument stands in when the text gives no name of its own, and it also labels the
// console messages. Each call starts from a fresh description, so nothing carries over between
// cases.
EffectDescription Parsed(const std::string& text, const char* name = "fx")
{
    EffectDescription d;
    EffectDescription_Parse(&d, text.c_str(), name);
    return d;
}

// The text's own name wins over the "fx" that Parsed passes, and a filter's target is that name
// with "_shader" added.
TEST(EffectDescriptionTest, AFilterTextGivesItsNamesShaderAndParameters)
{
    const EffectDescription d = Parsed(R"({"name": "_filter_wave", "displayname": "Wave", "type": "filter",
        "parameters": [
          {"name": "g_Speed", "displayname": "Speed", "type": "float", "elements": 1, "default": 0.1,
           "min": 0, "max": 2},
          {"name": "g_Steps", "type": "int", "elements": 2, "arraysize": 2, "defaults": [1.9, -2.7, 3]},
          {"name": "g_On", "type": "bool", "elements": 1, "default": true},
          {"name": "g_Noise", "type": "sampler", "elements": 1, "default": "spr_noise", "options": "repeat | filter"},
          {"name": "g_Mask", "type": "sampler", "options": "filter|other"}]})");
    EXPECT_EQ(d.kind, EFFECT_KIND_FILTER);
    EXPECT_EQ(d.name, "_filter_wave");
    EXPECT_EQ(d.displayName, "Wave");
    EXPECT_EQ(d.target, "_filter_wave_shader");
    ASSERT_EQ(d.parameters.size(), 5u);

    const EffectParameterInfo& speed = d.parameters[0];
    EXPECT_EQ(speed.displayName, "Speed");
    EXPECT_EQ(speed.type, EFFECT_PARAM_FLOAT);
    // Floats are kept in single precision.
    EXPECT_EQ(speed.defaults.numbers, std::vector<double>{static_cast<float>(0.1)});
    EXPECT_EQ(speed.minimum.numbers, std::vector<double>{0.0});
    EXPECT_EQ(speed.maximum.numbers, std::vector<double>{2.0});

    const EffectParameterInfo& steps = d.parameters[1];
    EXPECT_EQ(steps.type, EFFECT_PARAM_INT);
    // The count is elements times arraysize, here 2 * 2 = 4. Three defaults are given: 1.9 and
    // -2.7 are cut towards zero to 1 and -2, 3 stays, and the missing fourth becomes 0.
    EXPECT_EQ(steps.ValueCount(), 4);
    EXPECT_EQ(steps.defaults.numbers, (std::vector<double>{1, -2, 3, 0})) << "truncated, then zero-filled";

    // A bool default is kept among the numbers, with true as 1.
    EXPECT_EQ(d.parameters[2].defaults.numbers, std::vector<double>{1.0});

    const EffectParameterInfo& noise = d.parameters[3];
    // A sampler's default is the name of a sprite, so it is kept in names and not in numbers.
    EXPECT_EQ(noise.defaults.names, std::vector<std::string>{"spr_noise"});
    // Options are separated by "|", with or without spaces around it. An unknown one, such as
    // "other" in g_Mask, is passed over without spoiling the known ones.
    EXPECT_TRUE(noise.repeat);
    EXPECT_TRUE(noise.filter);
    EXPECT_FALSE(d.parameters[4].repeat);
    EXPECT_TRUE(d.parameters[4].filter);
    EXPECT_TRUE(d.parameters[4].defaults.Empty());
    // The result points into the parameters vector, so it holds only as long as that vector is not
    // changed.
    EXPECT_EQ(d.FindParameter("g_On"), &d.parameters[2]);
    EXPECT_EQ(d.FindParameter("g_Off"), nullptr);
}

TEST(EffectDescriptionTest, AnEffectTextNamesItsScriptAfterItself)
{
    // With no name in the text the argument becomes the name. A script effect's target is that
    // name unchanged, without the "_shader" a filter gets.
    const EffectDescription d = Parsed(R"({"type": "effect"})", "effect_rain");
    EXPECT_EQ(d.kind, EFFECT_KIND_SCRIPT);
    EXPECT_EQ(d.name, "effect_rain");
    EXPECT_EQ(d.target, "effect_rain");
}

// One parameter object as JSON, which the test splices into a filter text, and the numbers it must
// yield. An empty list means that no default is stored.
struct DefaultsCase
{
    const char* parameter;
    std::vector<double> defaults;
};

TEST(EffectDescriptionTest, DefaultsFollowTheElementAndArrayCounts)
{
    // The keys "default" and "defaults" are read alike, and each takes a number or an array. An
    // array is fitted to elements times arraysize: [1, 0, 0] for four gains a 0, and [0.25, 0.75,
    // 9] for two loses the 9. Giving an arraysize, even of 1, makes the parameter an array, so a
    // single number no longer serves. For a bool, 0.4 becomes 0 and 0.6 becomes 1.
    const DefaultsCase cases[] = {
        {R"({"name": "p", "type": "float", "elements": 4, "defaults": [1, 0, 0]})", {1, 0, 0, 0}},
        {R"({"name": "p", "type": "float", "elements": 1, "default": 0.5})", {0.5}},
        {R"({"name": "p", "type": "float", "elements": 1, "defaults": 0.5})", {0.5}},
        {R"({"name": "p", "type": "float", "elements": 2, "default": [0.25, 0.75, 9]})", {0.25, 0.75}},
        // A single value stands only for a scalar parameter.
        {R"({"name": "p", "type": "float", "elements": 2, "default": 3})", {}},
        {R"({"name": "p", "type": "float", "elements": 1, "arraysize": 1, "default": 3})", {}},
        {R"({"name": "p", "type": "float", "elements": 1, "arraysize": 3, "defaults": [7]})", {7, 0, 0}},
        {R"({"name": "p", "type": "float", "default": 3})", {}},
        {R"({"name": "p", "type": "bool", "elements": 3, "defaults": [0.4, 0.6, false]})", {0, 1, 0}},
    };
    for (const DefaultsCase& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        const EffectDescription d = Parsed(std::string(R"({"type": "filter", "parameters": [)") + c.parameter + "]}");
        // The parameter itself is kept even where its default is not usable.
        ASSERT_EQ(d.parameters.size(), 1u);
        EXPECT_EQ(d.parameters[0].defaults.numbers, c.defaults);
    }
}

struct RefusedCase
{
    const char* text;
    const char* line;
};

TEST(EffectDescriptionTest, TextsWithoutAUsableDescriptionGiveKindZeroAndSaySo)
{
    // The message uses the text's name once it has been read, hence "glow" in the third case and
    // "fx" in the others. A parameter of unknown or absent type refuses the whole description,
    // unlike a malformed one, which is only skipped.
    const RefusedCase cases[] = {
        {"{\"type\": \"filter\"", "Effect \"fx\": its info text is not valid JSON\n"},
        {"[1, 2]", "Effect \"fx\": its info text is not a JSON object\n"},
        {R"({"name": "glow"})", "Effect \"glow\": its info text gives no type \"filter\" or \"effect\"\n"},
        {R"({"type": "shader"})", "Effect \"fx\": its info text gives no type \"filter\" or \"effect\"\n"},
        {R"({"type": "filter", "parameters": [{"name": "g_Colour", "type": "colour", "elements": 4}]})",
         "Effect \"fx\": parameter \"g_Colour\" has an unknown type\n"},
        {R"({"type": "filter", "parameters": [{"name": "g_Any", "elements": 1}]})",
         "Effect \"fx\": parameter \"g_Any\" has an unknown type\n"},
    };
    for (const RefusedCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps the comparison below to that case's single line.
        ConsoleCapture output(g_pMainConsole);
        const EffectDescription d = Parsed(c.text);
        EXPECT_EQ(d.kind, EFFECT_KIND_NONE);
        EXPECT_EQ(output.Text(), c.line);
    }
    ConsoleCapture output(g_pMainConsole);
    EXPECT_EQ(Parsed("", "empty").kind, EFFECT_KIND_NONE);
    // A null text is accepted like an empty one: it gives kind none and a message with the name
    // passed in.
    EffectDescription none;
    EffectDescription_Parse(&none, nullptr, "absent");
    EXPECT_EQ(none.kind, EFFECT_KIND_NONE);
    EXPECT_NE(output.Text().find("\"absent\""), std::string::npos);
}

TEST(EffectDescriptionTest, MalformedParametersAreSkipped)
{
    ConsoleCapture trace(g_pDebugConsole);
    // The first three entries fail in different ways: 3 is not an object, -1 is no element count,
    // and 4 * 100000 = 400000 values are too many. Each leaves one trace line, and the filter
    // stays usable with the fourth.
    const EffectDescription d = Parsed(R"({"name": "warp", "type": "filter", "parameters": [
        3,
        {"name": "g_Negative", "type": "float", "elements": -1, "defaults": [1]},
        {"name": "g_Huge", "type": "float", "elements": 4, "arraysize": 100000},
        {"name": "g_Kept", "type": "float", "elements": 1, "default": 2}]})");
    EXPECT_EQ(d.kind, EFFECT_KIND_FILTER);
    ASSERT_EQ(d.parameters.size(), 1u);
    EXPECT_EQ(d.parameters[0].name, "g_Kept");
    EXPECT_EQ(trace.Text(), "Malformed parameter in filter/effect warp\n"
                            "Malformed parameter in filter/effect warp\n"
                            "Malformed parameter in filter/effect warp\n");
}

TEST(EffectDescriptionTest, NamesMakeScriptsOrFiltersDrawnByTheirShader)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        const char* target;
    };
    // Only the prefixes "effect_" and "_effect_" make a script, and the match is case-sensitive,
    // so "Effect_rain" is a filter.
    const Case cases[] = {
        {"effect_rain", EFFECT_KIND_SCRIPT, "effect_rain"},
        {"_effect_rain", EFFECT_KIND_SCRIPT, "_effect_rain"},
        {"glow", EFFECT_KIND_FILTER, "glow_shader"},
        {"_filter_glow", EFFECT_KIND_FILTER, "_filter_glow_shader"},
        {"Effect_rain", EFFECT_KIND_FILTER, "Effect_rain_shader"},
    };
    for (const Case& c : cases)
    {
        EffectDescription d;
        EffectDescription_FromName(&d, c.name);
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.target, c.target) << c.name;
        EXPECT_EQ(d.name, c.name);
        EXPECT_TRUE(d.parameters.empty());
    }
}

} // namespace
