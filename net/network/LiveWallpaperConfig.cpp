/*
 * Builds a JSON tree of current values from a definition array and keeps it in g_Config, where
 * script reads, companion updates and resets all meet. A new definition is built completely before
 * it replaces the old one, then the configuration event runs and both texts are sent. Updates and
 * resets share ApplyUpdate, which changes the tree in place and runs the same event. The helpers
 * only fill an error text; the entry points decide whether it becomes a script error or a console
 * line.
 */
#include "net/network/LiveWallpaperConfig.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "net/network/WallpaperLink.h"
#include "runtime/code/RValue.h"
#include "runtime/json/Json_Text.h"
#include "runtime/json/Json_Value.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"

#include <cstring>
#include <json-c/json.h>
#include <string>

namespace
{
// The three members are filled together by F_WallpaperSetConfig and emptied together by
// LiveWallpaper_Clear, so a null config means that nothing is defined.
struct ConfigState
{
    // The whole message as sent, with the "config_definition" wrapper around the script's array.
    std::string definitionText;
    // The built tree printed before any update. Being text, it shares no nodes with the live tree,
    // so updates cannot alter it.
    std::string initialText;
    // Holds one owned reference, released by LiveWallpaper_Clear.
    json_object* config = nullptr; // {"type": "config", "value": {...}}
};
ConfigState g_Config;

// The script value kind that a JSON value came from, for error texts.
int KindOf(json_object* value)
{
    // json-c represents JSON null as a null pointer and reports json_type_null for it, so a null
    // argument is fine here. Doubles take the default branch.
    switch (json_object_get_type(value))
    {
    case json_type_array:
        return VALUE_ARRAY;
    case json_type_object:
        return VALUE_OBJECT;
    case json_type_null:
        return VALUE_NULL;
    case json_type_string:
        return VALUE_STRING;
    case json_type_int:
        return VALUE_INT64;
    case json_type_boolean:
        return VALUE_BOOL;
    default:
        return VALUE_REAL;
    }
}

bool IsScalar(json_object* value)
{
    // A JSON null is a null pointer, so it is no scalar and the callers refuse it.
    const json_type type = json_object_get_type(value);
    return value != nullptr && (type == json_type_double || type == json_type_int || type == json_type_string ||
                                type == json_type_boolean);
}

// Numbers and booleans become numbers (a boolean 1 or 0).
json_object* StoredValue(json_object* value)
{
    if (json_object_is_type(value, json_type_boolean))
        return json_object_new_double(json_object_get_boolean(value) ? 1.0 : 0.0);
    // Takes an extra reference: the node is then shared by the definition and the built tree, and
    // stays alive when the definition is released.
    return json_object_get(value);
}

// Builds the struct of a definition array into target; false with the
// error text set.
bool BuildConfig(json_object* target, json_object* array, std::string& error)
{
    // Recurses into sections. For example, a section "a" whose children hold a property "b" with
    // value true gives {"a": {"b": 1.0}}. When a name occurs twice in one array the later entry
    // replaces the earlier, since adding an existing key overwrites it.
    const size_t count = json_object_array_length(array);
    for (size_t i = 0; i < count; ++i)
    {
        json_object* element = json_object_array_get_idx(array, i);
        if (!json_object_is_type(element, json_type_object))
        {
            error = "Error in LiveWallpaper config definition. Array members should be objects.";
            return false;
        }
        json_object* type = nullptr;
        json_object* name = nullptr;
        json_object* value = nullptr;
        json_object* children = nullptr;
        const bool section = json_object_object_get_ex(element, "type", &type) &&
                             json_object_is_type(type, json_type_string) &&
                             std::strcmp(json_object_get_string(type), "section") == 0;
        const bool named = json_object_object_get_ex(element, "name", &name) &&
                           json_object_is_type(name, json_type_string);
        // Tells only whether the key is there. An explicit null still counts as a value and so
        // reaches the unsupported-value error below instead of being skipped.
        const bool hasValue = json_object_object_get_ex(element, "value", &value);
        const bool hasChildren = json_object_object_get_ex(element, "children", &children);
        // A section without children is treated as an ordinary property and needs a name and a
        // value to have any effect.
        if (section && hasChildren)
        {
            if (!json_object_is_type(children, json_type_array))
            {
                error = "Error in LiveWallpaper config definition. Expected array in children property in section.";
                return false;
            }
            json_object* nested = json_object_new_object();
            if (!BuildConfig(nested, children, error))
            {
                // The nested object belongs to this call until it is added to target, so a failure
                // has to release it here.
                json_object_put(nested);
                return false;
            }
            // The add takes over the reference to nested, which must not be released afterwards.
            json_object_object_add(target, named ? json_object_get_string(name) : "", nested);
            continue;
        }
        // Entries that lack a name or a value are passed over without an error.
        if (!named || !hasValue)
            continue;
        if (!IsScalar(value))
        {
            error = "Error in LiveWallpaper config definition. Unsupported value of property '" +
                    std::string(json_object_get_string(name)) + "' of kind '" + std::to_string(KindOf(value)) + "'.";
            // Target may be partly filled by now; the caller that created it releases it.
            return false;
        }
        json_object_object_add(target, json_object_get_string(name), StoredValue(value));
    }
    return true;
}

// Applies the members of source to target. An object member whose target
// is not a struct stops the application quietly; an unsupported value stops
// it with the error text set (false).
bool ApplyMembers(json_object* source, json_object* target, bool& stopped, std::string& error)
{
    // Adding to target during the loop does not disturb the iteration, which walks source. Members
    // handled before a stop or a refusal stay applied.
    json_object_object_foreach(source, key, value)
    {
        if (json_object_is_type(value, json_type_object))
        {
            json_object* member = nullptr;
            if (!json_object_object_get_ex(target, key, &member) || !json_object_is_type(member, json_type_object))
            {
                stopped = true;
                return true;
            }
            // Both ways of stopping end here: after a quiet stop the error is empty and true goes
            // up with stopped set, after a refusal the text is set and false goes up.
            if (!ApplyMembers(value, member, stopped, error) || stopped)
                return error.empty();
            continue;
        }
        if (!IsScalar(value))
        {
            error = "Error in LiveWallpaper config update. Unsupported value of property '" + std::string(key) +
                    "' of kind '" + std::to_string(KindOf(value)) + "'.";
            return false;
        }
        // A boolean stays a JSON boolean here, while BuildConfig stores 1.0 or 0.0. Other scalars
        // are shared with the update by an extra reference, so the caller may release the update
        // afterwards.
        if (json_object_is_type(value, json_type_boolean))
            json_object_object_add(target, key, json_object_new_boolean(json_object_get_boolean(value)));
        else
            json_object_object_add(target, key, json_object_get(value));
    }
    return true;
}

// The result is borrowed from g_Config: callers must not release it, and it is gone after
// LiveWallpaper_Clear.
json_object* ConfigValue()
{
    json_object* value = nullptr;
    if (g_Config.config == nullptr || !json_object_object_get_ex(g_Config.config, "value", &value) ||
        !json_object_is_type(value, json_type_object))
        return nullptr;
    return value;
}

// Applies an update; the error text is set when it was refused.
void ApplyUpdate(json_object* update, std::string& error)
{
    // Without a configuration the update is dropped with no error text, so nothing is logged
    // either.
    if (g_Config.config == nullptr)
        return;
    if (update == nullptr || !json_object_is_type(update, json_type_object))
    {
        error = "Error in LiveWallpaper config update. Expected object as argument.";
        return;
    }
    json_object* value = ConfigValue();
    if (value == nullptr)
        return;
    bool stopped = false;
    ApplyMembers(update, value, stopped, error);
    // A quiet stop leaves the error empty, so the event still runs; a refusal suppresses it.
    if (error.empty())
        PerformEventAll(EVENT_OTHER, kWallpaperConfigEvent);
}

void SendText(const std::string& text)
{
    // Without a manager, as outside wallpaper mode, the text is dropped. Send logs its own
    // failures, so its result is not needed here.
    NetworkManager* manager = Wallpaper_Manager();
    if (manager != nullptr)
        manager->Send(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

void LogRefusal(const std::string& error)
{
    if (!error.empty())
        g_pMainConsole->Output("NetworkManager: %s\n", error.c_str());
}
} // namespace

void F_WallpaperSetConfig(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Set first, so that each early return also leaves 0 as the result.
    RValue_FromReal(&result, 0.0);
    if (argc < 1 || RValue_GetKind(&args[0]) != VALUE_ARRAY)
    {
        ReportError_Plain("Error in LiveWallpaper config definition. Expected array.");
        return;
    }
    json_object* definition = Json_FromValue(&args[0]);
    json_object* built = json_object_new_object();
    std::string error;
    // Building comes before LiveWallpaper_Clear, so a refused definition leaves the previous
    // configuration in force.
    if (definition == nullptr || !BuildConfig(built, definition, error))
    {
        json_object_put(built);
        // The definition may be null here, which json_object_put accepts.
        json_object_put(definition);
        ReportError("%s\nError parsing LiveWallpaper initial config.", error.c_str());
        return;
    }
    LiveWallpaper_Clear();
    json_object* wrapped = json_object_new_object();
    json_object_object_add(wrapped, "type", json_object_new_string("config_definition"));
    // From here wrapped owns the definition, and releasing wrapped releases both. Scalars shared
    // with built survive through the references StoredValue took.
    json_object_object_add(wrapped, "value", definition);
    g_Config.definitionText = Json_Print(wrapped, JSON_C_TO_STRING_PLAIN);
    json_object_put(wrapped);
    g_Config.initialText = Json_Print(built, JSON_C_TO_STRING_PLAIN);
    g_Config.config = json_object_new_object();
    json_object_object_add(g_Config.config, "type", json_object_new_string("config"));
    json_object_object_add(g_Config.config, "value", built);
    // Runs after the state is complete, so that a handler reading wallpaper_config sees the new
    // values.
    PerformEventAll(EVENT_OTHER, kWallpaperConfigEvent);
    LiveWallpaper_SendDefinition();
    LiveWallpaper_SendConfig();
}

bool LiveWallpaper_GetConfig(ZqObjectBase*, int32_t, RValue* out)
{
    json_object* value = ConfigValue();
    // On false, out is left untouched.
    if (value == nullptr)
        return false;
    Json_ToValue(out, value);
    return true;
}

void LiveWallpaper_ApplyUpdateJson(json_object* value)
{
    // The value still belongs to the caller. A null one is refused with a logged text, provided
    // that a configuration exists.
    std::string error;
    ApplyUpdate(value, error);
    LogRefusal(error);
}

void LiveWallpaper_ResetConfig()
{
    if (g_Config.config == nullptr)
        return;
    // A fresh tree is parsed for each reset and applied like a companion update, so the
    // configuration event runs here too.
    json_object* initial = Json_ParseText(g_Config.initialText.c_str());
    std::string error;
    ApplyUpdate(initial, error);
    json_object_put(initial);
    LogRefusal(error);
    LiveWallpaper_SendConfig();
}

void LiveWallpaper_SendDefinition()
{
    if (!g_Config.definitionText.empty())
        SendText(g_Config.definitionText);
}

void LiveWallpaper_SendConfig()
{
    // Prints the live tree, so updates made so far are included.
    if (g_Config.config != nullptr)
        SendText(Json_Print(g_Config.config, JSON_C_TO_STRING_PLAIN));
}

void LiveWallpaper_Clear()
{
    json_object_put(g_Config.config);
    // Also nulls the config pointer and empties both texts; otherwise later calls would reach the
    // released tree.
    g_Config = ConfigState{};
}
