#include "runtime/code/Code_Variable.h"

#include "base/containers/HashMap.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "runtime/code/JS_Object.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kMaxReservedNames = 1 << 16;
constexpr int32_t kMaxLegacyNames = 1 << 20;

using VariableNameMap = CHashMap<const char*, int32_t>;

// A growable list of owned name copies; a null item is a free position.
struct NameList
{
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t growStep = 8;
    char** items = nullptr;

    void Free()
    {
        for (int32_t i = 0; i < count; ++i)
            VM_Free(items[i]);
        MemoryManager::Free(items);
        capacity = 0;
        count = 0;
        items = nullptr;
    }

    // Makes room for position; new positions are free.
    void Reserve(int32_t position)
    {
        if (position < capacity)
            return;
        int32_t grown = capacity + growStep;
        if (grown <= position)
            grown = position + 1;
        MemoryManager::ReAllocInto(&items, sizeof(char*) * static_cast<uint64_t>(grown), __FILE__, __LINE__);
        std::memset(items + capacity, 0, sizeof(char*) * static_cast<size_t>(grown - capacity));
        capacity = grown;
    }

    // Takes ownership of name at position, replacing what was there.
    void Store(int32_t position, char* name)
    {
        Reserve(position);
        VM_Free(items[position]);
        items[position] = name;
        if (count < position + 1)
            count = position + 1;
    }

    int32_t FirstFree() const
    {
        for (int32_t i = 0; i < count && i < capacity; ++i)
            if (items[i] == nullptr)
                return i;
        return count;
    }

    const char* At(int32_t position) const
    {
        return position >= 0 && position < count && position < capacity ? items[position] : nullptr;
    }

    int32_t Position(const char* name) const
    {
        for (int32_t i = 0; i < count && i < capacity; ++i)
            if (items[i] != nullptr && std::strcmp(items[i], name) == 0)
                return i;
        return -1;
    }
};

NameList s_globalNames;
NameList s_variableNames;
// The older format's id-to-name list (grown by one per new name).
NameList s_legacyNames{0, 0, 1, nullptr};
VariableNameMap* s_map = nullptr;
// The tables were built by a game load.
bool s_loaded = false;

VariableNameMap& Map()
{
    if (s_map == nullptr)
        s_map = new VariableNameMap(128);
    return *s_map;
}

// The map owns its key copies; names leave it only with the whole map.
void DeleteMap()
{
    if (s_map == nullptr)
        return;
    s_map->ForEach([](VariableNameMap::Element& e) { VM_Free(const_cast<char*>(e.key)); });
    delete s_map;
    s_map = nullptr;
}

int32_t MapLookup(const char* name)
{
    const int32_t* id = Map().FindValue(name);
    return id != nullptr ? *id : -1;
}

// Registers name at position k of the variable-name list with id 100000 + k.
int32_t AllocateAt(int32_t k, const char* name)
{
    s_variableNames.Store(k, VM_StrDup(name));
    Code_Variable_AddToMap(name, VARIABLE_ID_BASE + k);
    return VARIABLE_ID_BASE + k;
}

// Bumped whenever the tables start afresh.
uint32_t s_tablesStamp = 0;

// Ids of the old tables mean nothing in the new ones: the shared prototypes,
// whose members are keyed by them, are made again on their next use.
void ForgetObjectsOfOldTables()
{
    ++s_tablesStamp;
    JS_ForgetSharedObjects();
}

} // namespace

uint32_t Code_Variable_TablesStamp() { return s_tablesStamp; }

void Code_Variable_Init(int32_t globalCount, int32_t variableCount, int32_t)
{
    s_globalNames.Free();
    s_variableNames.Free();
    s_legacyNames.Free();
    // The counts come from the game data: they size the lists up front only
    // as far as is plausible, and the lists grow past that as names arrive.
    if (globalCount > 0)
        s_globalNames.Reserve(std::min(globalCount, kMaxReservedNames) - 1);
    if (variableCount > 0)
        s_variableNames.Reserve(std::min(variableCount, kMaxReservedNames) - 1);
    DeleteMap();
    s_map = new VariableNameMap(128);
    s_loaded = true;
    ForgetObjectsOfOldTables();
}

void Code_Variable_Free()
{
    s_globalNames.Free();
    s_variableNames.Free();
    s_legacyNames.Free();
    DeleteMap();
    s_loaded = false;
    ForgetObjectsOfOldTables();
}

// A name already on the global-name list was resolved when it was put
// there, so the map gives its id; its list position is no variable id.
int32_t Code_Variable_FindAlloc_Instance(const char* name, int32_t)
{
    const int32_t known = MapLookup(name);
    if (known >= 0)
        return known;
    const int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    // The list grows when the data under-states its variable count.
    return AllocateAt(s_variableNames.count, name);
}

int32_t Code_Variable_FindAlloc(const char* name)
{
    const int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    const int32_t position = s_legacyNames.Position(name);
    if (position >= 0)
        return VARIABLE_ID_BASE + position;
    const int32_t k = s_legacyNames.count;
    s_legacyNames.Store(k, VM_StrDup(name));
    return VARIABLE_ID_BASE + k;
}

namespace {

// The id a member name already has: the map's, else a builtin's row. The
// finding and the allocating lookups share it, so that a member named like a
// builtin ("x") is found under the id it was stored with.
int32_t KnownSlot(const char* name)
{
    if (const int32_t* id = Map().FindValue(name))
        return *id;
    return Variable_BuiltIn_Find(name);
}

} // namespace

int32_t Code_Variable_FindAlloc_Slot_From_Name(const void*, const char* name)
{
    const int32_t known = KnownSlot(name);
    if (known >= 0)
        return known;
    return AllocateAt(s_variableNames.FirstFree(), name);
}

int32_t Code_Variable_Find_Slot_From_Name(const char* name)
{
    return KnownSlot(name);
}

int32_t Code_Variable_Find_Slot_From_Name(const void*, const char* name)
{
    return KnownSlot(name);
}

int32_t Code_Variable_Find(const char* name, int32_t kind)
{
    const int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 4:
        return MapLookup(name);
    default:
        return -1;
    }
}

void Code_Variable_AddToMap(const char* name, int32_t id)
{
    if (int32_t* existing = Map().FindValue(name)) {
        *existing = id;
        return;
    }
    Map().Insert(VM_StrDup(name), id);
}

const char* Code_Variable_GetName(int32_t, int32_t id)
{
    if (id < VARIABLE_ID_BASE)
        return Variable_BuiltIn_GetName(id);
    const int32_t k = id - VARIABLE_ID_BASE;
    // Names allocated at run time are only on the current lists.
    if (!g_fCurrentLayout) {
        if (const char* legacy = s_legacyNames.At(k))
            return legacy;
    }
    if (k < s_variableNames.count) {
        const char* name = s_variableNames.At(k);
        return name != nullptr ? name : "<unknown variable>";
    }
    const char* found = nullptr;
    Map().ForEach([&found, id](VariableNameMap::Element& e) {
        if (found == nullptr && e.value == id)
            found = e.key;
    });
    return found != nullptr ? found : "<unknown variable>";
}

void Code_Variable_AddGlobalName(const char* name)
{
    s_globalNames.Store(s_globalNames.FirstFree(), VM_StrDup(name));
}

void Code_Variable_InitLegacyNames(int32_t count)
{
    s_legacyNames.Free();
    s_legacyNames.growStep = 1;
    // No game has this many instance variables; a larger count is damage.
    count = std::min(count, kMaxLegacyNames);
    if (count > 0) {
        s_legacyNames.Reserve(count - 1);
        s_legacyNames.count = count;
    }
}

void Code_Variable_StoreResolved(const char* name, int32_t id)
{
    const int32_t k = id - VARIABLE_ID_BASE;
    if (k < 0)
        return;
    s_legacyNames.Store(k, VM_StrDup(name));
    s_variableNames.Store(k, VM_StrDup(name));
    Code_Variable_AddToMap(name, id);
}

bool Code_Variable_MapExists()
{
    return s_loaded;
}

int32_t Code_Variable_GlobalNameCount()
{
    return s_globalNames.count;
}

const char* Code_Variable_GlobalName(int32_t position)
{
    return s_globalNames.At(position);
}

int32_t Code_Variable_NameCount()
{
    return s_variableNames.count;
}
