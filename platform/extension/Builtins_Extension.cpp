/*
 * Connects script calls and native-library lookups to the package queries. A package name is first
 * turned into an index, and the query for that index writes the result. An unknown name becomes
 * index -1, for which the queries give undefined, while extension_exists gives 0. The
 * ExtensionOption lookups go through the same builtin as scripts do, so both sides see identical
 * values.
 */
#include "platform/extension/Builtins_Extension.h"

#include "base/console/ReportError.h"
#include "platform/extension/Extension_Packages.h"
#include "runtime/code/ArgGetters.h"

#include <string>

namespace {

using PackageQuery = void (*)(int32_t, RValue*);

// Every query takes the package name first and reports a wrong argument
// count with its own text.
void QueryPackage(PackageQuery query, const char* name, RValue& result, int argc, RValue* args)
{
    // On a wrong count the error is reported and result is left as it came in.
    if (argc != 1) {
        ReportError("%s() - requires one argument to be passed in", name);
        return;
    }
    query(Extension_FindPackage(Arg_GetString(args, 0)), &result);
}

void F_ExtensionExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc != 1) {
        ReportError("extension_exists() - requires one argument to be passed in");
        return;
    }
    // Index 0 is a real package, so the test is for zero or above; only -1 means not found.
    RValue_FromReal(&result, Extension_FindPackage(Arg_GetString(args, 0)) >= 0 ? 1.0 : 0.0);
}

void F_ExtensionGetVersion(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    QueryPackage(Extension_GetVersion, "extension_get_version", result, argc, args);
}

void F_ExtensionGetOptions(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    QueryPackage(Extension_GetOptions, "extension_get_options", result, argc, args);
}

void F_ExtensionGetOptionCount(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    QueryPackage(Extension_GetOptionCount, "extension_get_option_count", result, argc, args);
}

void F_ExtensionGetOptionNames(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    QueryPackage(Extension_GetOptionNames, "extension_get_option_names", result, argc, args);
}

void F_ExtensionGetOptionValue(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc != 2) {
        ReportError("extension_get_option_value() - requires two arguments to be passed in");
        return;
    }
    // This query also needs the option name, so it does not fit PackageQuery and checks its own
    // argument count.
    Extension_GetOptionValue(Extension_FindPackage(Arg_GetString(args, 0)), Arg_GetString(args, 1), &result);
}

} // namespace

void Extension_RegisterBuiltins()
{
    // The last number in each row is the builtin's argument count and must agree with the check in
    // its function.
    const LibraryBuiltinRow rows[] = {
        {"extension_exists", F_ExtensionExists, 1},
        {"extension_get_version", F_ExtensionGetVersion, 1},
        {"extension_get_options", F_ExtensionGetOptions, 1},
        {"extension_get_option_count", F_ExtensionGetOptionCount, 1},
        {"extension_get_option_names", F_ExtensionGetOptionNames, 1},
        {"extension_get_option_value", F_ExtensionGetOptionValue, 2},
    };
    Library_AddRows(rows);
}

// out must hold an initialised value on entry, because the lookup destroys it before writing the
// new one.
void ExtensionOption_GetValue(RValue* out, const char* extension, const char* option)
{
    // Two temporary string values, as the builtin would be called.
    RValue args[2];
    RValue_InitString(&args[0], extension);
    RValue_InitString(&args[1], option);
    F_ExtensionGetOptionValue(*out, nullptr, nullptr, 2, args);
    RValue_Destroy(&args[0]);
    RValue_Destroy(&args[1]);
}

double ExtensionOption_GetReal(const char* extension, const char* option)
{
    RValue value{};
    // Marked undefined first, since the lookup destroys whatever the value holds.
    value.kind = VALUE_UNDEFINED;
    ExtensionOption_GetValue(&value, extension, option);
    // Numbers and booleans carry their number; a text option has none.
    const uint32_t kind = RValue_GetKind(&value);
    // A number option with the text "2.5" gives 2.5; an unknown option stays undefined and gives
    // 0.
    const double real = kind == VALUE_REAL || kind == VALUE_BOOL ? value.real : 0.0;
    RValue_Destroy(&value);
    return real;
}

const char* ExtensionOption_GetString(const char* extension, const char* option)
{
    static std::string text;
    RValue value{};
    value.kind = VALUE_UNDEFINED;
    ExtensionOption_GetValue(&value, extension, option);
    // The text is copied into the static string before the value is destroyed, so the returned
    // pointer does not depend on the value's storage.
    text = Arg_GetString(&value, 0);
    RValue_Destroy(&value);
    return text.c_str();
}
