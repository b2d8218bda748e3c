// What a layer effect is: a filter drawn by a shader or an effect built by a
// script constructor, with its typed parameters, their defaults and ranges.
// Descriptions come from the info text (JSON) of the effects chunk or of a
// global variable, or are made up from the effect's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum EffectKind : int32_t
{
    EFFECT_KIND_NONE = 0,
    EFFECT_KIND_FILTER = 1, // drawn by the shader named by the target
    EFFECT_KIND_SCRIPT = 2, // made by the script constructor named by the target
};

enum EffectParameterType : int32_t
{
    EFFECT_PARAM_UNKNOWN = 0,
    EFFECT_PARAM_FLOAT = 1,
    EFFECT_PARAM_INT = 2,
    EFFECT_PARAM_BOOL = 3,
    EFFECT_PARAM_SAMPLER = 4,
};

// Values of one parameter: numbers already cut to the type (floats rounded
// to single precision, ints truncated, bools 0 or 1), or sprite names for
// samplers. Empty when the info text gives none.
struct EffectValues
{
    std::vector<double> numbers;
    std::vector<std::string> names;

    bool Empty() const { return numbers.empty() && names.empty(); }
};

struct EffectParameterInfo
{
    std::string name;
    std::string displayName;
    int32_t type = EFFECT_PARAM_UNKNOWN;
    int32_t elements = 0;  // components per value
    int32_t arraySize = 0; // 0: not an array
    EffectValues defaults, minimum, maximum;
    bool repeat = false; // sampler options
    bool filter = false;

    // Components the parameter holds in all: elements x max(array size, 1).
    int32_t ValueCount() const { return elements * (arraySize > 1 ? arraySize : 1); }
};

struct EffectDescription
{
    std::string name;
    std::string displayName;
    std::string target; // script name (effects) or shader name (filters)
    int32_t kind = EFFECT_KIND_NONE;
    std::vector<EffectParameterInfo> parameters;

    const EffectParameterInfo* FindParameter(const char* parameterName) const;
};

// Fills the description from an info text. A text that is not JSON, that
// has no known "type" or that declares a parameter of an unknown type leaves
// kind 0 (a line on the output console names the effect); a parameter that
// is not an object, or whose counts are negative or too large, is skipped.
// fallbackName names the effect in those lines while the text gives none.
// False when the text is not JSON.
bool EffectDescription_Parse(EffectDescription* description, const char* text, const char* fallbackName);

// A description made from an effect's name: names starting with "effect_"
// or "_effect_" are scripts of that name, others filters drawn by the
// shader named name + "_shader". No parameters.
void EffectDescription_FromName(EffectDescription* description, const char* name);
