/*
 * Turns JSON info text, or just a name, into an EffectDescription. Parsing reads the names first,
 * because the target and the console lines are built from them, then the type, then each
 * parameter's counts, values and sampler options. Member, Text and Integer look up keys in the
 * parsed tree, which JsonHolder keeps alive until the parse returns; what the description keeps is
 * copied out. Refuse marks an effect unusable by setting its kind to none, so callers must check
 * the kind as well as the result.
 */
#include "graphics/backend/EffectDescription.h"

#include "base/console/Console.h"
#include "runtime/json/Json_Text.h"

#include <json-c/json.h>

#include <cstring>
#include <string_view>

namespace
{
// The largest constant buffer holds 16384 four-byte components; a parameter
// declaring more cannot be a uniform and would only cost memory.
constexpr int64_t kMaxComponents = 16384;

// Owns the parsed tree and releases it on every return path. json_object_put accepts null, so an
// empty holder needs no special case.
struct JsonHolder
{
    json_object* object = nullptr;
    ~JsonHolder() { json_object_put(object); }
};

// The result is borrowed from the tree, so it must not be released. A key holding JSON null gives
// nullptr, just like a missing key.
json_object* Member(json_object* object, const char* key)
{
    json_object* value = nullptr;
    return json_object_object_get_ex(object, key, &value) ? value : nullptr;
}

// Only a JSON string counts: a number or a missing key gives an empty string.
std::string Text(json_object* object, const char* key)
{
    json_object* value = Member(object, key);
    return value != nullptr && json_object_is_type(value, json_type_string) ? json_object_get_string(value)
                                                                             : std::string();
}

int64_t Integer(json_object* object, const char* key)
{
    json_object* value = Member(object, key);
    return value != nullptr ? json_object_get_int64(value) : 0;
}

int32_t TypeOf(const std::string& text)
{
    if (text == "float")
        return EFFECT_PARAM_FLOAT;
    if (text == "int")
        return EFFECT_PARAM_INT;
    if (text == "bool")
        return EFFECT_PARAM_BOOL;
    if (text == "sampler")
        return EFFECT_PARAM_SAMPLER;
    return EFFECT_PARAM_UNKNOWN;
}

// Numbers count as true above 0.5, as script values do.
double BoolOf(json_object* value)
{
    if (json_object_is_type(value, json_type_boolean))
        return json_object_get_boolean(value) ? 1.0 : 0.0;
    return json_object_get_double(value) > 0.5 ? 1.0 : 0.0;
}

void Append(EffectValues& out, int32_t type, json_object* value)
{
    switch (type)
    {
    case EFFECT_PARAM_FLOAT:
        out.numbers.push_back(static_cast<float>(json_object_get_double(value)));
        break;
    case EFFECT_PARAM_INT:
        out.numbers.push_back(json_object_get_int(value));
        break;
    case EFFECT_PARAM_BOOL:
        out.numbers.push_back(BoolOf(value));
        break;
    default:
        // A JSON null inside an array arrives as nullptr and still adds an empty name, so later
        // names keep their index.
        out.names.emplace_back(value != nullptr ? json_object_get_string(value) : "");
        break;
    }
}

// An array gives the first min(n, length) of n values, the rest 0 (empty
// names for samplers); a single value stands for a scalar parameter only.
void ReadValues(EffectValues& out, const EffectParameterInfo& p, json_object* object, const char* plural,
                const char* singular)
{
    const int32_t n = p.ValueCount();
    // An array under the plural key wins. With 2 elements and arraysize 3, n is 6, so a list of 4
    // gives its 4 values and then two zeros.
    for (const char* key : {plural, singular})
    {
        json_object* list = Member(object, key);
        if (list == nullptr || !json_object_is_type(list, json_type_array))
            continue;
        const int64_t length = static_cast<int64_t>(json_object_array_length(list));
        for (int32_t i = 0; i < n; ++i)
        {
            if (i < length)
                Append(out, p.type, json_object_array_get_idx(list, static_cast<size_t>(i)));
            else if (p.type == EFFECT_PARAM_SAMPLER)
                out.names.emplace_back();
            else
                out.numbers.push_back(0.0);
        }
        return;
    }
    // No array was found. One bare value cannot fill several components, so anything but a scalar
    // stays empty, which Empty() reports as no values given.
    if (p.elements != 1 || p.arraySize != 0)
        return;
    for (const char* key : {singular, plural})
        if (json_object* value = Member(object, key))
        {
            Append(out, p.type, value);
            return;
        }
}

void ReadOptions(EffectParameterInfo& p, const std::string& options)
{
    std::string_view rest = options;
    while (!rest.empty())
    {
        const size_t bar = rest.find('|');
        // Without a further bar, substr takes all that is left. "repeat | filter" splits into
        // "repeat " and " filter", and the trimming below lets both match.
        std::string_view token = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        while (!token.empty() && token.front() == ' ')
            token.remove_prefix(1);
        while (!token.empty() && token.back() == ' ')
            token.remove_suffix(1);
        if (token == "repeat")
            p.repeat = true;
        else if (token == "filter")
            p.filter = true;
    }
}

// False when the element is not a parameter object or its counts are out
// of range.
bool ReadParameter(EffectParameterInfo& p, json_object* object)
{
    if (object == nullptr || !json_object_is_type(object, json_type_object))
        return false;
    const int64_t elements = Integer(object, "elements");
    const int64_t arraySize = Integer(object, "arraysize");
    // An arraysize of 0 or 1 counts once. 4 elements with arraysize 4096 make 16384 and pass;
    // arraysize 4097 makes 16388 and the parameter is skipped.
    if (elements < 0 || arraySize < 0 || elements * (arraySize > 1 ? arraySize : 1) > kMaxComponents)
        return false;
    p.name = Text(object, "name");
    p.displayName = Text(object, "displayname");
    p.type = TypeOf(Text(object, "type"));
    p.elements = static_cast<int32_t>(elements);
    p.arraySize = static_cast<int32_t>(arraySize);
    // The type and both counts must be set by now, since ReadValues takes the conversion and the
    // number of values from them.
    ReadValues(p.defaults, p, object, "defaults", "default");
    ReadValues(p.minimum, p, object, "min", "min");
    ReadValues(p.maximum, p, object, "max", "max");
    if (p.type == EFFECT_PARAM_SAMPLER)
        ReadOptions(p, Text(object, "options"));
    return true;
}

void Refuse(EffectDescription* d, const char* reason)
{
    d->kind = EFFECT_KIND_NONE;
    g_pMainConsole->Output("Effect \"%s\": %s\n", d->name.c_str(), reason);
}
} // namespace

// The first match wins when names repeat. The pointer leads into the parameters vector, so it is
// valid only until that vector changes.
const EffectParameterInfo* EffectDescription::FindParameter(const char* parameterName) const
{
    for (const EffectParameterInfo& p : parameters)
        if (p.name == parameterName)
            return &p;
    return nullptr;
}

bool EffectDescription_Parse(EffectDescription* d, const char* text, const char* fallbackName)
{
    d->name = fallbackName;
    d->displayName = fallbackName;
    d->kind = EFFECT_KIND_NONE;
    JsonHolder json;
    if (text == nullptr || !Json_TryParseText(text, &json.object))
    {
        Refuse(d, "its info text is not valid JSON");
        return false;
    }
    if (json.object == nullptr || !json_object_is_type(json.object, json_type_object))
    {
        Refuse(d, "its info text is not a JSON object");
        return true;
    }
    // The name also becomes the display name, so "displayname" has to be read afterwards to
    // override it.
    if (std::string name = Text(json.object, "name"); !name.empty())
        d->name = d->displayName = name;
    if (std::string display = Text(json.object, "displayname"); !display.empty())
        d->displayName = display;
    const std::string type = Text(json.object, "type");
    d->kind = type == "filter" ? EFFECT_KIND_FILTER : type == "effect" ? EFFECT_KIND_SCRIPT : EFFECT_KIND_NONE;
    // A filter named "blur" gets the target "blur_shader", while a script effect is its own
    // target.
    d->target = d->kind == EFFECT_KIND_SCRIPT ? d->name : d->name + "_shader";
    if (json_object* list = Member(json.object, "parameters"); list && json_object_is_type(list, json_type_array))
    {
        const size_t count = json_object_array_length(list);
        for (size_t i = 0; i < count; ++i)
        {
            EffectParameterInfo p;
            if (!ReadParameter(p, json_object_array_get_idx(list, i)))
            {
                g_pDebugConsole->Output("Malformed parameter in filter/effect %s\n", d->name.c_str());
                continue;
            }
            d->parameters.push_back(std::move(p));
        }
    }
    if (d->kind == EFFECT_KIND_NONE)
    {
        Refuse(d, "its info text gives no type \"filter\" or \"effect\"");
        return true;
    }
    // Unlike a malformed parameter, which is dropped alone, one unknown type refuses the whole
    // effect.
    for (const EffectParameterInfo& p : d->parameters)
        if (p.type == EFFECT_PARAM_UNKNOWN)
        {
            // Values of an unknown type have no size: they could be neither
            // stored nor uploaded.
            const std::string reason = "parameter \"" + p.name + "\" has an unknown type";
            Refuse(d, reason.c_str());
            return true;
        }
    return true;
}

void EffectDescription_FromName(EffectDescription* d, const char* name)
{
    d->name = d->displayName = name;
    // The lengths 7 and 8 cover just the prefixes, so "effect_glow" is a script and "glow" a
    // filter with the target "glow_shader".
    const bool script = std::strncmp(name, "effect_", 7) == 0 || std::strncmp(name, "_effect_", 8) == 0;
    d->kind = script ? EFFECT_KIND_SCRIPT : EFFECT_KIND_FILTER;
    d->target = script ? std::string(name) : std::string(name) + "_shader";
    d->parameters.clear();
}
