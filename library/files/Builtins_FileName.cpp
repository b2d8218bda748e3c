/*
 * Takes file names apart and rebuilds them for scripts, and hands out command-line words and
 * environment variables. Folder and name are split at the last "\" or "/", purely on the text,
 * except that a bare name is looked up to find its folder. NamedText and MissingText catch string
 * values that hold no text before a builtin reads them, and SetText stores the finished result.
 */
#include "library/files/Builtins_FileName.h"

#include "base/console/ReportError.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "base/options/CommandLine_Words.h"
#include "runtime/code/RefString.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{
// Position of the last "\" or "/", or npos.
size_t LastSeparator(const std::string& name) { return name.find_last_of("\\/"); }

bool EndsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '\\' || text.back() == '/'); }

// The text up to and including the last separator; for a bare name, the
// folder of the file it names (save area first, then the bundle), or empty
// when it names none.
std::string FolderWithSeparator(const char* name)
{
    std::string text = name;
    size_t at = LastSeparator(text);
    if (at == std::string::npos)
    {
        // From here on the text is the full path of the file found, so its folder can be cut out
        // in the same way.
        text = LoadSave_ResolveExisting(name);
        at = LastSeparator(text);
        if (at == std::string::npos)
            return {};
    }
    // The + 1 keeps the separator: in "a/b.txt" it is at 1, which gives "a/".
    return text.substr(0, at + 1);
}

// A string value without any text (not even an empty one).
bool MissingText(const RValue* v)
{
    // The kind is tested first, because pRefString means something only for a string value.
    return RValue_GetKind(v) == VALUE_STRING && (v->pRefString == nullptr || v->pRefString->m_pText == nullptr);
}

// The argument's text, or null (after the error) for a string holding none.
const char* NamedText(const RValue* args, const char* error)
{
    if (MissingText(&args[0]))
    {
        ReportError_Plain(error);
        return nullptr;
    }
    return Arg_GetString(args, 0);
}

void SetText(RValue& result, const std::string& text) { RValue_InitString(&result, text.c_str()); }
} // namespace

std::string Filename_Ext(const char* name)
{
    // Only the last dot counts: "pack.tar.gz" gives ".gz".
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr ? dot : "";
}

LIBRARY_BUILTIN(F_FilenameName)
{
    const std::string name = Arg_GetString(args, 0);
    const size_t at = LastSeparator(name);
    // A name that ends in a separator gives the empty string, as nothing follows it.
    SetText(result, at == std::string::npos ? name : name.substr(at + 1));
}

LIBRARY_BUILTIN(F_FilenamePath)
{
    const char* name = NamedText(args, "null string passed to filename_path");
    if (name == nullptr)
        return;
    // An empty name skips the lookup and stays empty instead of turning into a lone separator.
    std::string path = name[0] != '\0' ? FolderWithSeparator(name) : std::string();
    // Adds a separator only where none is present: "a/b.txt" keeps its "a/". A bare name found
    // nowhere has an empty folder and becomes "\".
    if (name[0] != '\0' && !EndsInSeparator(path))
        path += '\\';
    SetText(result, name[0] != '\0' ? path : std::string());
}

LIBRARY_BUILTIN(F_FilenameDir)
{
    const char* name = NamedText(args, "null string passed to filename_dir");
    if (name == nullptr)
        return;
    std::string dir = FolderWithSeparator(name);
    // "a/b.txt" gives "a" without the separator; the size test leaves the root "/" as it is.
    if (dir.size() > 1 && EndsInSeparator(dir))
        dir.pop_back();
    SetText(result, dir);
}

LIBRARY_BUILTIN(F_FilenameDrive)
{
    const char* name = Arg_GetString(args, 0);
    // For an empty name isalpha is false on the terminator, so name[1] is not read. The cast
    // matters because isalpha is undefined for negative char values.
    const bool drive = std::isalpha(static_cast<unsigned char>(name[0])) != 0 && name[1] == ':';
    SetText(result, drive ? std::string(name, 2) : std::string());
}

LIBRARY_BUILTIN(F_FilenameExt) { SetText(result, Filename_Ext(Arg_GetString(args, 0))); }

LIBRARY_BUILTIN(F_FilenameChangeExt)
{
    if (MissingText(&args[0]))
    {
        SetText(result, "");
        return;
    }
    const std::string text = Arg_GetString(args, 0);
    const std::string extension = Arg_GetString(args, 1);
    // The text from the last dot on is replaced: "save.dat" with ".bak" gives "save.bak", and an
    // empty extension leaves "save". Without a dot in the name one is put in when the extension
    // lacks it, so "save" becomes "save.bak" with either "bak" or ".bak".
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos)
        SetText(result, text.substr(0, dot) + extension);
    else if (!extension.empty() && extension[0] != '.')
        SetText(result, text + "." + extension);
    else
        SetText(result, text + extension);
}

int32_t Parameter_Count() { return CommandLine_WordCount(); }

void Parameter_String(char** out, int32_t index) { *out = MemoryManager_StrDup(CommandLine_Word(index)); }

LIBRARY_BUILTIN(F_ParameterCount) { RValue_FromReal(&result, Parameter_Count()); }

LIBRARY_BUILTIN(F_ParameterString)
{
    char* word = nullptr;
    Parameter_String(&word, Arg_GetInt32(args, 0));
    // A null word is turned into empty text first, since a std::string cannot be built from null.
    SetText(result, word != nullptr ? word : "");
    // The word is this function's own copy, released only after SetText has read it.
    MemoryManager::Free(word);
}

LIBRARY_BUILTIN(F_EnvironmentGetVariable)
{
    // getenv gives null for an unset variable, so scripts see unset and empty variables alike.
    const char* value = std::getenv(Arg_GetString(args, 0));
    SetText(result, value != nullptr ? value : "");
}
