/*
 * Wraps json-c for printing and parsing, with a parser made and freed within each parse, and
 * writes the text form of 64-bit integers.
 */
#include "runtime/json/Json_Text.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdio>

std::string Json_Print(json_object* object, int flags) { return json_object_to_json_string_ext(object, flags); }

bool Json_TryParseText(const char* text, json_object** out)
{
    *out = nullptr;
    json_tokener* tokener = json_tokener_new_ex(kJsonMaxDepth);
    if (tokener == nullptr || text == nullptr)
    {
        json_tokener_free(tokener);
        return false;
    }
    json_object* object = json_tokener_parse_ex(tokener, text, -1);
    // The error code decides, not the pointer: the text null parses and still gives a null object.
    const bool parsed = json_tokener_get_error(tokener) == json_tokener_success;
    if (parsed)
        *out = object;
    else
        json_object_put(object);
    json_tokener_free(tokener);
    return parsed;
}

json_object* Json_ParseText(const char* text)
{
    json_object* object = nullptr;
    Json_TryParseText(text, &object);
    return object;
}

std::string Json_Int64Text(int64_t value)
{
    char text[32];
    // 255 gives @i64@ff$i64$; -1 gives sixteen f digits, the longest case at 27 bytes with the
    // terminator.
    std::snprintf(text, sizeof text, "@i64@%" PRIx64 "$i64$", static_cast<uint64_t>(value));
    return text;
}
