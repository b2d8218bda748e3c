// Fuzzes the UTF-8 routines and the string builtins on arbitrary bytes:
// the input is a text, a 0 byte, a second text (the substring, delimiter or
// format value) and a last byte choosing positions. Texts live in blocks of
// their exact size, so any read past a terminator is caught.
#include "base/console/ReportError.h"
#include "base/encoding/Utf8.h"
#include "library/builtins/Builtins_Library.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RValue.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/registry/Code_Function.h"

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void Call(const char* name, std::vector<RValue> args)
{
    int32_t id = -1;
    if (!Function_Find(name, id))
        return;
    RValue result;
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
    args.emplace_back(); // a valid pointer even without arguments
    g_pBuiltinFunctions[id].function(result, nullptr, nullptr, static_cast<int>(args.size() - 1), args.data());
    // No collector runs here: an array result is freed at once.
    RefDynamicArrayOfRValue* array = RValue_GetKind(&result) == VALUE_ARRAY ? result.pArray : nullptr;
    RValue_Destroy(&result);
    delete array;
}

RValue Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

struct Text
{
    explicit Text(const std::string& s)
    {
        value.flags = 0;
        RValue_InitString(&value, s.c_str());
    }
    ~Text() { RValue_Destroy(&value); }
    RValue value;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_ready = []
    {
        Code_Variable_Init(0, 0, 0);
        Builtins_RegisterMath();
        g_ErrorsSilenced = 1; // errors return their fallback instead of unwinding
        return true;
    }();
    (void)s_ready;
    if (size == 0 || size > 4096)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size - 1);
    const double position = static_cast<int8_t>(data[size - 1]);
    const size_t split = input.find('\0');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? std::string("a") : input.substr(split + 1);
    const std::string secondText = second.substr(0, second.find('\0'));

    std::vector<char> exact(first.begin(), first.end());
    exact.push_back('\0');
    const char* text = exact.data();
    Utf8_Length(text);
    for (const char* p = text; *p != '\0';)
    {
        Utf8_IsWhitespace(p);
        Utf8_GetChar(p);
    }
    std::vector<char> other(secondText.begin(), secondText.end());
    other.push_back('\0');
    Utf8_CompareN(text, other.data(), static_cast<int32_t>(position));
    Utf8_CompareNoCase(text, other.data());
    Utf8_FindLastOf(text, '/', '\\');

    Text str(first);
    Text sub(secondText);
    const RValue pos = Number(position);
    const RValue count = Number(position / 3);
    for (const char* name : {"string_length", "string_upper", "string_lower", "string_hash_to_newline", "string_trim",
                             "string_letters", "ord", "string_byte_length"})
        Call(name, {str.value});
    for (const char* name : {"string_char_at", "string_ord_at", "string_byte_at", "string_repeat"})
        Call(name, {str.value, Number(std::fmod(position, 8))});
    for (const char* name : {"string_pos", "string_last_pos", "string_count"})
        Call(name, {sub.value, str.value});
    for (const char* name : {"string_pos_ext", "string_last_pos_ext", "string_insert"})
        Call(name, {sub.value, str.value, pos});
    for (const char* name : {"string_starts_with", "string_ends_with", "string_split", "string_ext"})
        Call(name, {str.value, sub.value});
    Call("string_copy", {str.value, pos, count});
    Call("string_delete", {str.value, pos, count});
    Call("string_replace_all", {str.value, sub.value, str.value});
    Call("string_replace", {str.value, sub.value, sub.value});
    Call("string", {str.value, sub.value, pos});
    Call("string_format", {pos, count, Number(3)});
    return 0;
}
