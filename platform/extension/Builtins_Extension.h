// The extension query builtins (extension_exists and its companions) and the
// option lookups that the runner interface offers to native libraries.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

// extension_exists, extension_get_version, extension_get_options,
// extension_get_option_count, extension_get_option_names,
// extension_get_option_value.
void Extension_RegisterBuiltins();

// The option's decoded value, as extension_get_option_value gives it.
void ExtensionOption_GetValue(RValue* out, const char* extension, const char* option);
// That value as a number: a number option its number, a boolean 1 or 0,
// anything else 0.
double ExtensionOption_GetReal(const char* extension, const char* option);
// That value's text, converted as a text argument is; the text lives until
// the next call.
const char* ExtensionOption_GetString(const char* extension, const char* option);
