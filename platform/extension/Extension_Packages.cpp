/*
 * Owns the package array and answers queries about it. A package is known by its position in the
 * array, which Extension_FindPackage looks up by name. Each query sets its result to undefined
 * first and fills it only if the index names a package, so -1 can be passed straight on. Option
 * values stay Base64-encoded in memory and are decoded on each request.
 */
#include "platform/extension/Extension_Packages.h"

#include "base/encoding/Base64.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/Math_Random.h"
#include "platform/extension/Extension_Tables.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kOptionBoolean = 0;
constexpr int32_t kOptionNumber = 1;
constexpr int32_t kOptionText = 2;
constexpr int64_t kTempFolderRange = 999;

std::vector<std::unique_ptr<CExtensionPackage>> s_packages;

// Releases the old value before marking the result undefined, so result must be initialised by the
// caller.
void SetUndefined(RValue* result)
{
    RValue_Destroy(result);
    result->kind = VALUE_UNDEFINED;
}

// Gives null for a negative index, one past the end, or an empty slot.
const CExtensionPackage* PackageAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(s_packages.size()))
        return nullptr;
    return s_packages[index].get();
}

const CExtensionOption* FindOption(const CExtensionPackage& package, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const auto& option : package.options)
        if (option && option->name && *option->name == name)
            return option.get();
    return nullptr;
}

// The decoded value by the option's kind; undefined for another kind.
void DecodeOption(const CExtensionOption& option, RValue* result)
{
    SetUndefined(result);
    const std::string& encoded = option.value ? *option.value : std::string();
    // Four Base64 characters hold three bytes, and the extra 4 leave room beyond that. For 8
    // characters the buffer is 10 bytes and the data at most 6.
    std::string text(encoded.size() * 3 / 4 + 4, '\0');
    const int32_t length = Base64_Decode(encoded.c_str(), static_cast<int32_t>(text.size()),
                                         reinterpret_cast<uint8_t*>(text.data()), true);
    text.resize(static_cast<size_t>(length));
    switch (option.kind) {
    case kOptionBoolean:
        // Only the exact text "True" counts as true; "true" and "1" give false.
        RValue_FromBool(result, std::strcmp(text.c_str(), "True") == 0);
        break;
    case kOptionNumber:
        // Text that does not start with a number gives 0, and "12px" gives 12.
        RValue_FromReal(result, std::strtod(text.c_str(), nullptr));
        break;
    case kOptionText:
        RValue_InitString(result, text.c_str());
        break;
    default:
        break;
    }
}

} // namespace

// The loader replaces this generated name with the folder text from the package's record.
CExtensionPackage::CExtensionPackage()
    : folderName("temp" + std::to_string(Random_Int64(kTempFolderRange)))
{
}

bool CExtensionFile::IsScriptFile() const
{
    if (!fileName)
        return false;
    const size_t dot = fileName->rfind('.');
    // Compares just the three characters after the last dot, with case: "a.b.tsl" matches, "a.TSL"
    // does not. A name ending in a dot compares an empty rest and does not match.
    return dot != std::string::npos && fileName->compare(dot + 1, 3, "tsl") == 0;
}

std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages()
{
    return s_packages;
}

// The tables are indexed by the ids of these packages' functions, so both are dropped together.
void Extension_Reset()
{
    s_packages.clear();
    ExtensionTables_Reset();
}

int32_t Extension_FindPackage(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_packages.size(); ++i)
        if (s_packages[i] && s_packages[i]->name && *s_packages[i]->name == name)
            return static_cast<int32_t>(i);
    return -1;
}

void Extension_GetVersion(int32_t index, RValue* result)
{
    SetUndefined(result);
    if (const CExtensionPackage* package = PackageAt(index))
        RValue_InitString(result, package->version ? package->version->c_str() : "");
}

void Extension_GetOptionCount(int32_t index, RValue* result)
{
    SetUndefined(result);
    // Counts empty slots and nameless options too.
    if (const CExtensionPackage* package = PackageAt(index))
        RValue_FromReal(result, static_cast<double>(package->options.size()));
}

void Extension_GetOptionNames(int32_t index, RValue* result)
{
    SetUndefined(result);
    const CExtensionPackage* package = PackageAt(index);
    if (package == nullptr)
        return;
    RefDynamicArrayOfRValue* array = Array_NewResult(*result);
    for (const auto& option : package->options) {
        RValue name;
        // Such options add an empty string, so the array's length equals the option count.
        RValue_InitString(&name, option && option->name ? option->name->c_str() : "");
        array->Push(&name);
        RValue_Destroy(&name);
    }
}

void Extension_GetOptions(int32_t index, RValue* result)
{
    SetUndefined(result);
    const CExtensionPackage* package = PackageAt(index);
    if (package == nullptr)
        return;
    ZqObjectBase* options = RValue_NewStruct(result);
    for (const auto& option : package->options) {
        // Options without a name cannot become struct members, so the struct may have fewer
        // entries than the option count.
        if (!option || !option->name)
            continue;
        RValue value{};
        // DecodeOption destroys its target first, so the value must start out valid.
        value.kind = VALUE_UNDEFINED;
        DecodeOption(*option, &value);
        options->SetMemberValue(option->name->c_str(), &value, MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
        RValue_Destroy(&value);
    }
}

void Extension_GetOptionValue(int32_t index, const char* name, RValue* result)
{
    SetUndefined(result);
    const CExtensionPackage* package = PackageAt(index);
    if (package == nullptr)
        return;
    // An unknown option name leaves the result undefined.
    if (const CExtensionOption* option = FindOption(*package, name))
        DecodeOption(*option, result);
}
