// The game's extension packages and their options, read from the "EXTN"
// chunk: bundles of native library functions that scripts call by name, and
// named options set when the game was built.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ExtensionText = std::optional<std::string>; // absent in the chunk: none

constexpr int32_t kExtensionMaxArguments = 16;
constexpr int32_t kExtensionKindText = 1;
constexpr int32_t kExtensionKindNumber = 2;

class CExtensionPackage;

class CExtensionFunction
{
public:
    virtual ~CExtensionFunction() = default;

    // Kinds past the last argument slot read as numbers.
    int32_t ArgumentKind(int32_t i) const { return i >= 0 && i < kExtensionMaxArguments ? argumentKinds[i] : 2; }

    ExtensionText name;
    ExtensionText externalName;
    int32_t kind = 0; // calling convention: 12 is convention 0, others 1
    int32_t id = 0;
    int32_t argumentCount = -1;
    int32_t argumentKinds[kExtensionMaxArguments] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t resultKind = kExtensionKindNumber;
    CExtensionPackage* package = nullptr;
};

class CExtensionFile
{
public:
    virtual ~CExtensionFile() = default;

    // A script file (extension beginning "tsl") binds no library.
    bool IsScriptFile() const;

    ExtensionText fileName;
    int32_t kind = 0;
    ExtensionText initFunction;
    ExtensionText finalFunction;
    std::vector<std::unique_ptr<CExtensionFunction>> functions;
};

class CExtensionOption
{
public:
    virtual ~CExtensionOption() = default;

    ExtensionText name;
    ExtensionText value; // base64
    int32_t kind = 0;    // 0 boolean, 1 number, 2 text
};

class CExtensionPackage
{
public:
    CExtensionPackage();
    virtual ~CExtensionPackage() = default;

    // The engine's own package: its functions bind no library.
    bool IsEnginePackage() const { return folderName && *folderName == "TallowGames"; }

    ExtensionText folderName;
    ExtensionText name;
    ExtensionText version;
    ExtensionText spareText;
    std::vector<std::unique_ptr<CExtensionFile>> files;      // null: a skipped slot
    std::vector<std::unique_ptr<CExtensionOption>> options;  // null: a skipped slot
};

// The packages in chunk order; a null entry is an empty slot.
std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages();
// Forgets every package and the function tables (a restart reads them again).
void Extension_Reset();

// Index of the first package named exactly name; -1 when none.
int32_t Extension_FindPackage(const char* name);

// Back ends of the extension query builtins. An index that names no package
// makes the result undefined.
void Extension_GetVersion(int32_t package, RValue* result);
void Extension_GetOptionCount(int32_t package, RValue* result);
void Extension_GetOptionNames(int32_t package, RValue* result);
void Extension_GetOptions(int32_t package, RValue* result);
void Extension_GetOptionValue(int32_t package, const char* option, RValue* result);
