/*
 * Wraps json-c printing and parsing and builds the tagged text for 64-bit integers; Json_Print
 * returns its own copy, which outlives the object.
 */
#include "library/json/Json_Text.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdio>

std::string Json_Print(json_object* object, int flags) { return json_object_to_json_string_ext(object, flags); }

json_object* Json_ParseText(const char* text)
{
    json_tokener* tokener = json_tokener_new_ex(kJsonMaxDepth);
    if (tokener == nullptr || text == nullptr)
    {
        json_tokener_free(tokener);
        return nullptr;
    }
    json_object* object = json_tokener_parse_ex(tokener, text, -1);
    if (json_tokener_get_error(tokener) != json_tokener_success)
    {
        json_object_put(object);
        object = nullptr;
    }
    json_tokener_free(tokener);
    return object;
}

std::string Json_Int64Text(int64_t value)
{
    // The cast prints negatives as two's complement: 255 gives "@i64@ff$i64$" and -1 gives sixteen
    // f digits, 26 characters at most plus the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "@i64@%" PRIx64 "$i64$", static_cast<uint64_t>(value));
    return text;
}
