/*
 * Holds the tag names and the tag lists of assets in one TagStore behind s_store. Names given to
 * an operation first pass through TagManager_ResolveNames, after which lists are searched by
 * pointer alone. Loading puts a fresh store in place of the old one, and freeing drops it until
 * the next operation makes an empty one. The queries by tag walk the whole asset map and unpack
 * kind and index from each key.
 */
#include "world/tags/TagManager.h"

#include "base/console/Console.h"
#include "base/containers/HashMap.h"
#include "base/memory/MemoryManager.h"
#include "runtime/registry/AssetKinds.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kTagsVersion = 1;
constexpr int32_t kInitialCapacity = 128;
constexpr size_t kInitialResults = 256;

// Asset keys hash as key x 0x9E3779B1 + 1, which fixes the map's slot order
// and so the order in which tag_get_assets lists assets.
struct HashAssetKey
{
    // The unsigned product wraps: key 1 gives 0x9E3779B2 and key 2 gives 0x3C6EF363.
    static uint32_t Hash(int32_t key) { return static_cast<uint32_t>(key) * 0x9E3779B1u + 1u; }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};

struct TagStore
{
    TagStore() = default;
    // The map holds plain pointers, so the lists are freed here: the item block by the
    // MemoryManager, the list by delete. The texts are not freed with them, as they belong to the
    // added names or to the image.
    ~TagStore()
    {
        assets.ForEach([](auto& e) {
            MemoryManager::Free(e.value->items);
            delete e.value;
        });
    }
    // A copy would hold the same list pointers and free them a second time.
    TagStore(const TagStore&) = delete;
    TagStore& operator=(const TagStore&) = delete;

    CHashMap<const char*, const char*> names{kInitialCapacity};
    CHashMap<int32_t, TagList*, HashAssetKey> assets{kInitialCapacity};
    // Names added at run time; those from the game data stay in its image.
    std::deque<std::string> added;
};

std::unique_ptr<TagStore> s_store;

// Operations before any TAGS chunk work on an empty store.
TagStore& Store()
{
    if (s_store == nullptr)
        s_store = std::make_unique<TagStore>();
    return *s_store;
}

// The map's keys are signed, so a kind of 128 or more makes a negative key; ForEachTaggedAsset
// casts back before it shifts.
int32_t Key(int32_t index, int32_t kind)
{
    return static_cast<int32_t>(TagManager_AssetKey(index, kind));
}

// Null means that no list was ever made for the asset. A cleared asset still has its list, with a
// count of 0.
TagList* FindList(int32_t index, int32_t kind)
{
    TagList** list = Store().assets.FindValue(Key(index, kind));
    return list != nullptr ? *list : nullptr;
}

// Compares pointers, not letters, so the tag must have been resolved first.
bool Holds(const TagList& list, const char* tag)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.items[i] == tag)
            return true;
    return false;
}

// A record is the key, the count and one text offset per tag, so 2 tags take 16 bytes. The texts
// go into the list as the image gives them, without a lookup in the name set.
bool ReadAssetRecord(const ChunkReader& chunk, uint32_t at, TagStore& store)
{
    const GameDataImage& image = chunk.Image();
    if (!chunk.ImageRecord(at, 8, "tagged asset"))
        return false;
    const auto key = static_cast<int32_t>(image.ReadU32(at));
    const auto count = static_cast<int32_t>(image.ReadU32(at + 4));
    // A count of 0x40000000 times 4 wraps to 0 in 32 bits and would pass the range test; the
    // 64-bit product catches it.
    if (count < 0 || !chunk.ImageRecord(at + 8, static_cast<uint32_t>(count) * 4u, "asset tag list") ||
        static_cast<uint64_t>(count) * 4u > UINT32_MAX)
        return false;
    auto* list = new TagList{count, count, nullptr};
    if (count > 0)
        list->items = static_cast<const char**>(
            MemoryManager::Alloc(sizeof(const char*) * static_cast<size_t>(count), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < count; ++i) {
        // The list is not in the map yet, so the store's destructor would not find it and it has
        // to be freed here.
        if (!chunk.StringAtImageOffset(image.ReadU32(at + 8 + 4 * static_cast<uint32_t>(i)), list->items[i],
                                       "asset tag")) {
            MemoryManager::Free(list->items);
            delete list;
            return false;
        }
    }
    // When a key comes twice, the earlier list is freed before the new pointer goes in, or nothing
    // would own it any more.
    if (TagList** old = store.assets.FindValue(key)) {
        MemoryManager::Free((*old)->items);
        delete *old;
    }
    store.assets.Insert(key, list);
    return true;
}

} // namespace

bool TagManager_LoadChunk(const ChunkReader& chunk)
{
    // The store is replaced before the version is looked at, so the old tags are gone whatever the
    // result.
    s_store = std::make_unique<TagStore>();
    TagStore& store = *s_store;
    uint32_t version = 0;
    // Data that ends early or is damaged still returns true and keeps what was read up to there;
    // only a wrong version returns false.
    if (!chunk.U32(0, version, "tags version"))
        return true;
    if (version != kTagsVersion) {
        g_pMainConsole->Output("unknown TAGS_VERSION:%d expected:%d\n", static_cast<int32_t>(version),
                               static_cast<int32_t>(kTagsVersion));
        return false;
    }
    int32_t tagCount = 0;
    if (!chunk.S32(4, tagCount, "tag count") || tagCount < 0 ||
        !chunk.Table(8, static_cast<uint32_t>(tagCount), 4, "tag names"))
        return true;
    for (int32_t i = 0; i < tagCount; ++i) {
        const char* name = nullptr;
        if (!chunk.String(8 + 4 * static_cast<uint32_t>(i), name, "tag name"))
            return true;
        store.names.Insert(name, name);
    }
    // The asset count follows the names: with 3 tags they fill 8 to 19, the count is at 20 and the
    // record offsets start at 24.
    const uint32_t assetsAt = 8 + 4 * static_cast<uint32_t>(tagCount);
    uint32_t assetCount = 0;
    if (!chunk.U32(assetsAt, assetCount, "tagged asset count") ||
        !chunk.Table(assetsAt + 4, assetCount, 4, "tagged assets"))
        return true;
    for (uint32_t i = 0; i < assetCount; ++i) {
        uint32_t at = 0;
        if (!chunk.U32(assetsAt + 4 + 4 * i, at, "tagged asset offset") || !ReadAssetRecord(chunk, at, store))
            return true;
    }
    return true;
}

void TagManager_Free()
{
    // Lists and added names go with the store, so pointers to them that were handed out earlier
    // are no longer valid.
    s_store.reset();
}

int32_t TagManager_ResolveNames(const char** names, int32_t n, bool add)
{
    TagStore& store = Store();
    // Never runs ahead of i, so the writes can't overwrite a name not yet read. With a and b known
    // and add off, {a, null, x, b} becomes {a, b} and returns 2; the entries after that are left
    // over. A name given twice is kept twice.
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const char* name = names[i];
        if (name == nullptr)
            continue;
        if (const char** canonical = store.names.FindValue(name)) {
            names[kept++] = *canonical;
        } else if (add && name[0] != '\0') {
            // A deque leaves its elements in place when it grows at the end, so this pointer stays
            // good even for short texts stored inside the string object.
            const char* copy = store.added.emplace_back(name).c_str();
            store.names.Insert(copy, copy);
            names[kept++] = copy;
        }
    }
    return kept;
}

bool TagManager_AddTags(int32_t index, int32_t kind, const char** names, int32_t n)
{
    if (index < 0)
        return false;
    TagList* list = FindList(index, kind);
    // The list is made before the names are resolved, so a call without a usable name still leaves
    // the asset with an empty list.
    if (list == nullptr) {
        list = new TagList;
        Store().assets.Insert(Key(index, kind), list);
    }
    const int32_t resolved = TagManager_ResolveNames(names, n, true);
    // Room is made for every resolved name, held already or not, so the loop below needs no bounds
    // test: 3 held and 2 given grow the block to 5.
    if (list->count + resolved > list->capacity) {
        const int32_t capacity = list->count + resolved;
        auto* block = static_cast<const char**>(
            MemoryManager::Alloc(sizeof(const char*) * static_cast<size_t>(capacity), __FILE__, __LINE__, true));
        if (list->count > 0)
            std::memcpy(block, list->items, sizeof(const char*) * static_cast<size_t>(list->count));
        MemoryManager::Free(list->items);
        list->items = block;
        list->capacity = capacity;
    }
    bool appended = false;
    for (int32_t i = 0; i < resolved; ++i) {
        // Also catches a name repeated within the call, since the first one is in the list by
        // then.
        if (Holds(*list, names[i]))
            continue;
        list->items[list->count++] = names[i];
        appended = true;
    }
    return appended;
}

bool TagManager_RemoveTags(int32_t index, int32_t kind, const char** names, int32_t n)
{
    TagList* list = index >= 0 ? FindList(index, kind) : nullptr;
    if (list == nullptr)
        return false;
    const int32_t resolved = TagManager_ResolveNames(names, n, false);
    bool removed = false;
    for (int32_t k = 0; k < resolved; ++k) {
        for (int32_t i = 0; i < list->count; ++i) {
            if (list->items[i] != names[k])
                continue;
            // The last tag fills the gap: {a, b, c, d} without b becomes {a, d, c}.
            list->items[i] = list->items[--list->count];
            removed = true;
            break;
        }
    }
    return removed;
}

bool TagManager_ClearTags(int32_t index, int32_t kind)
{
    TagList* list = index >= 0 ? FindList(index, kind) : nullptr;
    if (list == nullptr)
        return false;
    // The block and its capacity stay for later additions. The result is true even if the list was
    // already empty.
    list->count = 0;
    return true;
}

bool TagManager_HasTags(int32_t index, int32_t kind, const char** names, int32_t n, bool all)
{
    const TagList* list = FindList(index, kind);
    // An asset that never had tags holds every one of no tags.
    if (list == nullptr)
        return all && n == 0 && index >= 0;
    const int32_t resolved = TagManager_ResolveNames(names, n, false);
    // A name that did not resolve is null or unknown to the store, so it can't be on the asset.
    // Without all, such names just drop out.
    if (all && resolved < n)
        return false;
    // With all, this point is reached only when no names were asked for, which counts as true;
    // otherwise nothing can match.
    if (resolved == 0)
        return all;
    for (int32_t k = 0; k < resolved; ++k) {
        const bool present = Holds(*list, names[k]);
        if (all && !present)
            return false;
        if (!all && present)
            return true;
    }
    // With all, no name was missing; without it, none was found.
    return all;
}

const TagList* TagManager_GetTags(int32_t index, int32_t kind)
{
    return FindList(index, kind);
}

namespace {

// Walks the asset-tag map in slot order over the assets of a kind (-1: every
// kind) that carry one of the names; for each, take (index, kind) is asked
// at its first (tag, name) pair with equal pointers, in tag order, then name
// order, until it says it took the asset.
template <typename Take>
void ForEachTaggedAsset(const char** names, int32_t n, int32_t kindFilter, Take take)
{
    const int32_t resolved = TagManager_ResolveNames(names, n, false);
    if (resolved == 0)
        return;
    Store().assets.ForEach([&](auto& e) {
        // Unsigned, so the shift brings in no sign bits: 0x03000005 is index 5 of kind 3.
        const auto key = static_cast<uint32_t>(e.key);
        const auto index = static_cast<int32_t>(key & 0xFFFFFFu);
        const auto kind = static_cast<int32_t>(key >> 24);
        if (kindFilter != -1 && kind != kindFilter)
            return;
        const TagList& list = *e.value;
        // The return leaves the callback for this asset only, so an asset taken once is not
        // offered again for its other matching tags.
        for (int32_t t = 0; t < list.count; ++t)
            for (int32_t k = 0; k < resolved; ++k)
                if (list.items[t] == names[k] && take(index, kind))
                    return;
    });
}

} // namespace

std::vector<const char*> TagManager_GetAssets(const char** names, int32_t n)
{
    std::vector<const char*> result;
    result.reserve(kInitialResults);
    // An asset without a name is not taken, so it may be asked about again at its next matching
    // tag, but it adds nothing to the result.
    ForEachTaggedAsset(names, n, -1, [&result](int32_t index, int32_t kind) {
        const char* name = Asset_GetName(index, kind);
        if (name != nullptr)
            result.push_back(name);
        return name != nullptr;
    });
    return result;
}

std::vector<int32_t> TagManager_GetAssetIds(const char** names, int32_t kindFilter, int32_t n)
{
    std::vector<int32_t> result;
    result.reserve(kInitialResults);
    // The kind is dropped, so with a filter of -1 the same index can appear once for each kind
    // that has it.
    ForEachTaggedAsset(names, n, kindFilter, [&result](int32_t index, int32_t) {
        result.push_back(index);
        return true;
    });
    return result;
}
