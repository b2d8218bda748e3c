// JSON text through json-c: printing in its plain, spaced and pretty forms
// (reals as "%.17g", with ".0" added to whole numbers) and parsing with a
// nesting limit, plus the special string forms of values JSON cannot hold.
#pragma once

#include <cstdint>
#include <string>

struct json_object;

inline constexpr int kJsonPlain = 0;
inline constexpr int kJsonSpaced = 1;
inline constexpr int kJsonPretty = 2;
// Deeper texts do not parse.
inline constexpr int kJsonMaxDepth = 128;

// The text of the object (null prints as "null").
std::string Json_Print(json_object* object, int flags);
// A new object (json_object_put it), or null when the text does not parse or
// is the JSON null.
json_object* Json_ParseText(const char* text);
// Whether the text parses; out receives the object (null for the JSON null).
bool Json_TryParseText(const char* text, json_object** out);

inline constexpr char kJsonNaN[] = "@@nan$$";
inline constexpr char kJsonInfinity[] = "@@infinity$$";
inline constexpr char kJsonMinusInfinity[] = "@@-infinity$$";
// "@i64@" + the 64 bits in lower-case hexadecimal + "$i64$".
std::string Json_Int64Text(int64_t value);
