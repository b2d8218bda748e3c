/*
 * Converts between JSON text and runner values, either through data-structure maps or directly as
 * script values. Encoding builds a json-c tree, prints it into the result and releases the tree;
 * decoding parses a tree, converts it and releases it. The map decoder first wraps anything that
 * isn't an object, since its result has to be a map, while the script-value parser takes the text
 * as it is and reports errors.
 */
#include "library/json/Builtins_Json.h"

#include "base/console/ReportError.h"
#include "runtime/json/Json_Map.h"
#include "runtime/json/Json_Text.h"
#include "runtime/json/Json_Value.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <json-c/json.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
int PrintFlags(int argc, const RValue* args) { return argc > 1 && Arg_GetBool(args, 1) ? kJsonPretty : kJsonPlain; }

void SetText(RValue& result, const std::string& text) { RValue_InitString(&result, text.c_str()); }

// The first snprintf only measures. The buffer has one extra byte for the terminator that the
// second call writes, and pop_back removes it again.
std::string Wrapped(const char* format, const std::string& text)
{
    const int length = std::snprintf(nullptr, 0, format, text.c_str());
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, text.c_str());
    out.pop_back();
    return out;
}

const char kAsString[] = "{ \"default\" : \"%s\" }";

// The argument's text without a byte-order mark; a number's as an object.
std::string SourceText(const RValue* argument)
{
    if (RValue_GetKind(argument) != VALUE_STRING)
    {
        // The largest double prints with 309 digits before the point, so with sign, decimals and
        // the surrounding text it still fits.
        char text[400];
        std::snprintf(text, sizeof text, "{ \"default\" : \"%.2f\" }", Arg_GetReal(argument, 0));
        return text;
    }
    std::string text = RValue_GetStringText(argument);
    if (text.size() > 2 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return text;
}

// The text that json_decode parses first: an object as it is, an array or
// any other text as the member "default" of an object (not escaped).
std::string DecodeText(const std::string& text)
{
    // The trimmed range only decides the form; the text itself is kept whole. So [1,2] becomes {
    // "default" : [1,2] }, and hello becomes { "default" : "hello" }.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])) != 0)
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])) != 0)
        --last;
    const bool object = last > first && text[first] == '{' && text[last - 1] == '}';
    const bool array = last > first && text[first] == '[' && text[last - 1] == ']';
    if (object)
        return text;
    return Wrapped(array ? "{ \"default\" : %s }" : kAsString, text);
}
} // namespace

LIBRARY_BUILTIN(F_JsonEncode)
{
    const int32_t index = Arg_GetInt32(args, 0);
    DsLock lock;
    if (index < 0 || g_DsMaps.Get(index) == nullptr)
    {
        SetText(result, "");
        return;
    }
    RValue marked;
    RValue_FromReal(&marked, index);
    // Json_FromValue sees a map only through the mark, which must be set after RValue_FromReal has
    // stored the index.
    marked.kind = DS_MARK_MAP;
    json_object* object = Json_FromValue(&marked);
    SetText(result, Json_Print(object, PrintFlags(argc, args)));
    json_object_put(object);
}

LIBRARY_BUILTIN(F_JsonDecode)
{
    // Set first, so an empty string, unparsable text or a root that is not an object all return
    // -1.
    RValue_FromReal(&result, -1);
    if (RValue_GetKind(&args[0]) == VALUE_STRING && RValue_GetStringText(&args[0])[0] == '\0')
        return;
    const std::string text = SourceText(&args[0]);
    json_object* root = Json_ParseText(DecodeText(text).c_str());
    // Text that merely looks like an object or array, such as {abc}, fails the first parse and is
    // retried as a plain string.
    if (root == nullptr)
        root = Json_ParseText(Wrapped(kAsString, text).c_str());
    if (root == nullptr)
        return;
    if (json_object_get_type(root) == json_type_object)
        RValue_FromReal(&result, Json_NewMapFromObject(root));
    json_object_put(root);
}

LIBRARY_BUILTIN(F_JsonStringify)
{
    if (argc < 1)
    {
        ReportError_Plain("json_stringify expects a parameter");
        return;
    }
    json_object* object = Json_FromValue(&args[0]);
    SetText(result, Json_Print(object, PrintFlags(argc, args)));
    json_object_put(object);
}

LIBRARY_BUILTIN(F_JsonParse)
{
    if (RValue_GetKind(&args[0]) != VALUE_STRING)
    {
        ReportError_Plain("json_parse : expects a string argument");
        return;
    }
    const char* text = RValue_GetStringText(&args[0]);
    // An empty string is no error here: the call returns without touching the result.
    if (text[0] == '\0')
        return;
    json_object* root = Json_ParseText(text);
    if (root == nullptr)
    {
        ReportError_Plain("JSON parse error");
        return;
    }
    Json_ToValue(&result, root);
    json_object_put(root);
}
