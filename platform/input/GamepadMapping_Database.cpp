/*
 * Keeps the mapping records in a singly linked list that owns them. Texts from files, the
 * environment or callers go through GamepadMapping_Parse, and PushFront links each result at the
 * head; lookups walk from the head, so the latest match wins. Pointers from
 * GamepadMapping_FindByGUID and GamepadMapping_Front stay good only until
 * GamepadMapping_FreeDatabase, which GamepadMapping_LoadStartup also calls first.
 */
#include "platform/input/GamepadMapping_Database.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/SaveArea.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"
#include "host/gamepad/HostGamepads.h"
#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/Gamepad_Slots.h"

#include <strings.h>

namespace {

constexpr const char* kDatabaseFile = "gamecontrollerdb.txt";
constexpr const char* kConfigVariable = "SDL_GAMECONTROLLERCONFIG";

GamepadMapping* s_front = nullptr;

void PushFront(GamepadMapping* mapping)
{
    mapping->inDatabase = true;
    mapping->next = s_front;
    s_front = mapping;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

void ReportUnparsed(std::string_view text)
{
    // The view need not end in a zero byte, so its length is passed as the precision.
    g_pDebugConsole->Output("Unable to parse mapping string - %.*s\n", static_cast<int>(text.size()), text.data());
}

// The whole-file read of a resolver, parsed; freed afterwards.
int32_t ParseFile(uint8_t* data, int32_t size)
{
    const int32_t added = GamepadMapping_ParseDatabase(std::string_view(reinterpret_cast<const char*>(data), size));
    // The records hold their text in strings of their own, so the buffer can go once parsing is
    // done.
    MemoryManager::Free(data);
    return added;
}

} // namespace

const GamepadMapping* GamepadMapping_Front()
{
    return s_front;
}

int32_t GamepadMapping_ParseDatabase(std::string_view text)
{
    int32_t added = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !IsLineEnd(text[end]))
            ++end;
        const std::string_view line = text.substr(pos, end - pos);
        // Swallows the whole run, so CR LF counts as one end and blank lines vanish; an empty line
        // is left only when the text itself begins with a line end.
        while (end < text.size() && IsLineEnd(text[end]))
            ++end;
        pos = end;
        if (line.empty() || line[0] == '#')
            continue;
        if (GamepadMapping* mapping = GamepadMapping_Parse(line)) {
            PushFront(mapping);
            ++added;
        } else {
            ReportUnparsed(line);
        }
    }
    return added;
}

int32_t GamepadMapping_LoadFile(const char* name)
{
    int32_t size = 0;
    // Before a game names its save area (builtins registered without a game)
    // only the bundle can hold the file.
    if (!GetSavePrePend().empty() && LoadSave_SaveFileExists(name)) {
        // A save file that exists but cannot be read gives 0; the bundle's copy is not tried
        // instead.
        if (uint8_t* data = LoadSave_ReadSaveFile(name, &size))
            return ParseFile(data, size);
        return 0;
    }
    if (uint8_t* data = LoadSave_ReadBundleFile(name, &size))
        return ParseFile(data, size);
    return 0;
}

bool GamepadMapping_AddFromString(std::string_view text)
{
    GamepadMapping* mapping = GamepadMapping_Parse(text);
    if (mapping == nullptr) {
        ReportUnparsed(text);
        return false;
    }
    PushFront(mapping);
    return true;
}

std::string GamepadMapping_DatabaseText()
{
    std::string text;
    for (const GamepadMapping* m = s_front; m != nullptr; m = m->next) {
        text += m->ToString();
        text += '\n';
    }
    return text;
}

std::string GamepadMapping_GuidText(const uint8_t guid[16])
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        // High digit first: byte 0x3f becomes "3f".
        text[2 * i] = kDigits[guid[i] >> 4];
        text[2 * i + 1] = kDigits[guid[i] & 0xF];
    }
    return text;
}

GamepadMapping* GamepadMapping_FindByGUID(const uint8_t guid[16])
{
    const std::string text = GamepadMapping_GuidText(guid);
    for (GamepadMapping* m = s_front; m != nullptr; m = m->next) {
        // Equal lengths are required before the comparison, so a shorter identifier cannot match
        // as a prefix and strncasecmp stays inside both strings.
        if (m->platform == kGamepadThisPlatform && m->guid.size() == text.size() &&
            strncasecmp(m->guid.data(), text.data(), text.size()) == 0)
            return m;
    }
    return nullptr;
}

void GamepadMapping_LoadStartup()
{
    GamepadMapping_FreeDatabase();
    // Later sources shadow earlier ones: the variable wins over the file, and the file over the
    // built-in list.
    GamepadMapping_ParseDatabase(HostGamepads_BuiltInMappings());
    GamepadMapping_LoadFile(kDatabaseFile);
    if (char* config = GetEnvironmentVariableUTF8(kConfigVariable)) {
        GamepadMapping_AddFromString(config);
        MemoryManager::Free(config);
    }
}

void GamepadMapping_FreeDatabase()
{
    // Pads drop their mappings before the records are deleted; the other order would leave them
    // pointing at freed memory.
    for (int32_t slot = 0; slot < Gamepad_Count(); ++slot) {
        if (CGamepad* pad = Gamepad_Get(slot))
            pad->ForgetDatabaseMapping();
    }
    while (s_front != nullptr) {
        GamepadMapping* next = s_front->next;
        delete s_front;
        s_front = next;
    }
}
