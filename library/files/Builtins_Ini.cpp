/*
 * Keeps at most one ini open in s_currentIni and serves both the script builtins and the direct
 * C++ calls from it. Opening closes the previous ini and installs a new one; closing hands back
 * the serialised text and empties the slot. Reads, writes and deletes go through Current, which
 * reports an error and yields null when no ini is open, so the caller skips its work.
 */
#include "library/files/Builtins_Ini.h"

#include "base/console/ReportError.h"
#include "base/files/IniFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<IniFile> s_currentIni;

const char kReadError[] = "Trying to read from undefined INI file";
const char kWriteError[] = "Trying to write to undefined INI file";
const char kChangeError[] = "Trying to change undefined INI file";

// The current ini, or the error and null.
IniFile* Current(const char* error)
{
    if (s_currentIni == nullptr)
        ReportError_Plain(error);
    return s_currentIni.get();
}

// Saves the current ini when it changed; its text.
std::string CloseCurrent()
{
    if (s_currentIni == nullptr)
        return {};
    // The text is taken first, since the reset destroys the object that produces it.
    std::string text = s_currentIni->Serialise();
    s_currentIni.reset();
    return text;
}

// Fixed notation with six decimals: 1.5 becomes "1.500000". The largest double needs 309 digits
// before the point, so 512 characters hold every finite value.
std::string RealText(double value)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}
} // namespace

void Ini_Open(const char* name)
{
    // An empty name returns before the close, so the ini already open stays current.
    if (name == nullptr || name[0] == '\0')
        return;
    // Closing first destroys the old ini before the new one is constructed; the assignment alone
    // would do it the other way round.
    CloseCurrent();
    s_currentIni = std::make_unique<IniFile>(name);
}

double Ini_ReadReal(const char* section, const char* key, double defaultValue)
{
    IniFile* ini = Current(kReadError);
    if (ini == nullptr)
        return defaultValue;
    const IniEntry* entry = ini->Find(section, key);
    // The default stands in only for a missing entry. strtod takes the leading number, so "12abc"
    // gives 12 and text without a number gives 0.
    return entry != nullptr ? std::strtod(entry->value.c_str(), nullptr) : defaultValue;
}

void Ini_WriteReal(const char* section, const char* key, double value)
{
    if (IniFile* ini = Current(kWriteError))
        ini->Write(section, key, RealText(value).c_str());
}

LIBRARY_BUILTIN(F_IniOpenFromString)
{
    const char* text = Arg_GetString(args, 0);
    CloseCurrent();
    s_currentIni = std::make_unique<IniFile>();
    s_currentIni->LoadFromString(text);
}

LIBRARY_BUILTIN(F_IniOpen)
{
    // An argument of another kind is ignored and the current ini stays open.
    if (RValue_GetKind(&args[0]) == VALUE_STRING)
        Ini_Open(RValue_GetStringText(&args[0]));
}

// With no ini open the result is an empty string and no error is reported.
LIBRARY_BUILTIN(F_IniClose) { RValue_SetString(&result, CloseCurrent().c_str()); }

LIBRARY_BUILTIN(F_IniReadString)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    const char* fallback = Arg_GetString(args, 2);
    if (IniFile* ini = Current(kReadError))
    {
        const IniEntry* entry = ini->Find(section, key);
        // Reached only with an ini open; otherwise the result keeps what it held on entry.
        RValue_SetString(&result, entry != nullptr ? entry->value.c_str() : fallback);
    }
}

LIBRARY_BUILTIN(F_IniReadReal)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    const double fallback = Arg_GetReal(args, 2);
    RValue_FromReal(&result, Ini_ReadReal(section, key, fallback));
}

LIBRARY_BUILTIN(F_IniWriteString)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    const char* value = Arg_GetString(args, 2);
    if (IniFile* ini = Current(kWriteError))
        ini->Write(section, key, value);
}

LIBRARY_BUILTIN(F_IniWriteReal)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    // Shares the direct form, so script and translated code store the same number text.
    Ini_WriteReal(section, key, Arg_GetReal(args, 2));
}

LIBRARY_BUILTIN(F_IniKeyExists)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    if (IniFile* ini = Current(kReadError))
        RValue_FromReal(&result, ini->Find(section, key) != nullptr ? 1.0 : 0.0);
}

LIBRARY_BUILTIN(F_IniSectionExists)
{
    const char* section = Arg_GetString(args, 0);
    // Looks for the section itself, whatever keys it holds.
    if (IniFile* ini = Current(kReadError))
        RValue_FromReal(&result, ini->FindSection(section) != nullptr ? 1.0 : 0.0);
}

LIBRARY_BUILTIN(F_IniKeyDelete)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    if (IniFile* ini = Current(kChangeError))
        ini->DeleteKey(section, key);
}

LIBRARY_BUILTIN(F_IniSectionDelete)
{
    const char* section = Arg_GetString(args, 0);
    if (IniFile* ini = Current(kChangeError))
        ini->DeleteSection(section);
}
