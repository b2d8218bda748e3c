// The one conversion between values and JSON objects, serving the JSON
// builtins and the secure map save: script values (structs, arrays, numbers,
// strings) and values marked as nested data-structure maps and lists.
// Containers met again inside themselves become null, so cycles end.
#pragma once

#include "runtime/code/RValue.h"

struct json_object;

// A new JSON object for the value (json_object_put it); null for values
// without a JSON form.
json_object* Json_FromValue(const RValue* value);
// The script value of a JSON object: objects become new structs, arrays new
// arrays, JSON null a null pointer value, the special strings their numbers.
void Json_ToValue(RValue* out, json_object* object);
// A string value, or the number its special form stands for.
void Json_StringToValue(RValue* out, const char* text);
// The value of a JSON text for the live-wallpaper link: undefined and true
// for no text, false when the text does not parse, else the converted value.
bool Json_Parse(RValue* out, const char* text);
