/*
 * Script builtins that add, remove, test, clear and list the tags of assets, and list the assets
 * found for given tags. A call checks its argument count, reads the asset or the tag names, hands
 * the work to TagManager and turns the answer into a bool or an array. A failed count or asset
 * check reports a script error and leaves the result untouched, while unusable tag names give
 * false or an empty array.
 */
#include "world/builtins/Builtins_AssetTags.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "graphics/drawing/ResourceArgs.h"
#include "graphics/drawing/ResourceResults.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/AssetKinds.h"
#include "world/tags/TagManager.h"

#include <span>
#include <vector>

namespace
{

// How a builtin names itself in its errors (asset_has_tags keeps the
// singular) and which argument counts it takes.
struct TagBuiltin
{
    const char* name;      // in parameter messages
    const char* errorName; // in script errors
    int minArgs;
    int maxArgs;
};

// The maximum includes the optional kind, and ReadAsset relies on that to tell whether the kind
// was passed.
constexpr TagBuiltin kAdd{"asset_add_tags", "asset_add_tags", 2, 3};
constexpr TagBuiltin kRemove{"asset_remove_tags", "asset_remove_tags", 2, 3};
constexpr TagBuiltin kHasAll{"asset_has_tags", "asset_has_tag", 2, 3};
constexpr TagBuiltin kHasAny{"asset_has_any_tag", "asset_has_any_tag", 2, 3};
constexpr TagBuiltin kClear{"asset_clear_tags", "asset_clear_tags", 1, 2};
constexpr TagBuiltin kGetTags{"asset_get_tags", "asset_get_tags", 1, 2};
constexpr TagBuiltin kGetAssets{"tag_get_assets", "tag_get_assets", 1, 1};
constexpr TagBuiltin kGetAssetIds{"tag_get_asset_ids", "tag_get_asset_ids", 2, 2};

bool CountFits(const TagBuiltin& builtin, int argc)
{
    if (argc >= builtin.minArgs && argc <= builtin.maxArgs)
        return true;
    ReportError("%s() - wrong number of arguments", builtin.errorName);
    return false;
}

// Index and kind travel together because an index given by a script does not say which kind of
// asset it belongs to.
struct Asset
{
    int32_t index = -1;
    int32_t kind = ASSET_NONE;
};

// A name, or an index with its kind as the last argument (the extra one).
bool ReadAsset(const TagBuiltin& builtin, int argc, const RValue* a, Asset& asset)
{
    if (RValue_GetKind(&a[0]) == VALUE_STRING)
    {
        // The name settles both index and kind, so a kind passed beside it is ignored. True is
        // returned even for a name that is not found; the caller goes on with whatever index came
        // back.
        asset.index = Asset_FindByName(RValue_GetStringText(&a[0]), &asset.kind);
        return true;
    }
    // An index needs the full argument count: asset_add_tags(5, "x") has 2 of 3 arguments and is
    // refused, while asset_add_tags("spr", "x") passes with the same 2.
    if (argc < builtin.maxArgs)
    {
        ReportError("%s() - asset type argument is required", builtin.errorName);
        return false;
    }
    asset.index = Arg_GetInt32(a, 0);
    // The count is known to fit by now, so this is a[2] for asset_add_tags and a[1] for
    // asset_clear_tags.
    asset.kind = Arg_GetInt32(a, argc - 1);
    return true;
}

// The tag names of argument index, freed with the scope; empty (with the
// reason on the debug console) for an argument that holds none.
class TagNames
{
public:
    TagNames(const TagBuiltin& builtin, const RValue* a, int32_t index)
        : m_names(Resource_StringListFromArg(a, index, builtin.name, &m_count))
    {
    }
    ~TagNames() { MemoryManager::Free(m_names); }
    // A copy would free the same list a second time.
    TagNames(const TagNames&) = delete;
    TagNames& operator=(const TagNames&) = delete;

    bool Valid() const { return m_names != nullptr; }
    const char** Names() { return m_names; }
    int32_t Count() const { return m_count; }

private:
    // Must stay declared before m_names. Members are initialised in declaration order, so with the
    // two swapped the default 0 would overwrite the count that reading the list has just stored.
    int32_t m_count = 0;
    const char** m_names;
};

void SetTextArray(RValue& r, std::span<const char* const> texts)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(r);
    // Sized up front so that the loop writes into existing elements; an empty span leaves an empty
    // array.
    Array_Resize(array, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        RValue_InitString(array->ElementAt(static_cast<int32_t>(i)), texts[i]);
}

void SetNumberArray(RValue& r, std::span<const int32_t> numbers)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(r);
    Array_Resize(array, static_cast<int32_t>(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i)
        RValue_FromReal(array->ElementAt(static_cast<int32_t>(i)), numbers[i]);
}

// The four builtins of (asset, tags [, kind]) with a bool result.
template <typename Operation>
void TagChange(const TagBuiltin& builtin, RValue& r, int argc, RValue* a, Operation operation)
{
    // The kind, when given, comes after the tags, so the tags are at argument 1 for a name and for
    // an index alike. The names are freed on return, after the operation has used them.
    Asset asset;
    if (!CountFits(builtin, argc) || !ReadAsset(builtin, argc, a, asset))
        return;
    TagNames names(builtin, a, 1);
    // The operation is not called at all without valid names, and the result is then false.
    Result_SetBool(r, names.Valid() && operation(asset, names.Names(), names.Count()));
}

void F_AssetAddTags(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    TagChange(kAdd, r, argc, a, [](const Asset& asset, const char** names, int32_t n) {
        return TagManager_AddTags(asset.index, asset.kind, names, n);
    });
}

void F_AssetRemoveTags(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    TagChange(kRemove, r, argc, a, [](const Asset& asset, const char** names, int32_t n) {
        return TagManager_RemoveTags(asset.index, asset.kind, names, n);
    });
}

void F_AssetHasTags(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    // Differs from asset_has_any_tag only in the last argument, true here and false there, and in
    // the name used for errors.
    TagChange(kHasAll, r, argc, a, [](const Asset& asset, const char** names, int32_t n) {
        return TagManager_HasTags(asset.index, asset.kind, names, n, true);
    });
}

void F_AssetHasAnyTag(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    TagChange(kHasAny, r, argc, a, [](const Asset& asset, const char** names, int32_t n) {
        return TagManager_HasTags(asset.index, asset.kind, names, n, false);
    });
}

void F_AssetClearTags(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    // There is no tags argument here, so TagChange does not fit and the kind moves up to argument
    // 1.
    Asset asset;
    if (CountFits(kClear, argc) && ReadAsset(kClear, argc, a, asset))
        Result_SetBool(r, TagManager_ClearTags(asset.index, asset.kind));
}

void F_AssetGetTags(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    Asset asset;
    if (!CountFits(kGetTags, argc) || !ReadAsset(kGetTags, argc, a, asset))
        return;
    // A negative index is not looked up. It ends like an asset without a list, in an empty array,
    // so a script can loop over the result without a special case.
    const TagList* list = asset.index >= 0 ? TagManager_GetTags(asset.index, asset.kind) : nullptr;
    if (list == nullptr)
        SetTextArray(r, {});
    else
        SetTextArray(r, std::span<const char* const>(list->items, static_cast<size_t>(list->count)));
}

void F_TagGetAssets(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    if (!CountFits(kGetAssets, argc))
        return;
    TagNames names(kGetAssets, a, 0);
    std::vector<const char*> assets;
    if (names.Valid())
        assets = TagManager_GetAssets(names.Names(), names.Count());
    SetTextArray(r, assets);
}

void F_TagGetAssetIds(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    if (!CountFits(kGetAssetIds, argc))
        return;
    TagNames names(kGetAssetIds, a, 0);
    std::vector<int32_t> ids;
    // Argument 1 is the asset kind here, and it is read only when the tag names are valid.
    if (names.Valid())
        ids = TagManager_GetAssetIds(names.Names(), Arg_GetInt32(a, 1), names.Count());
    SetNumberArray(r, ids);
}

// The numbers match each builtin's minArgs, not its maximum: asset_add_tags has 2 here but takes
// up to 3. Change both places together.
constexpr DrawingBuiltin kTable[] = {
    {"tag_get_asset_ids", F_TagGetAssetIds, 2},
    {"tag_get_assets", F_TagGetAssets, 1},
    {"asset_get_tags", F_AssetGetTags, 1},
    {"asset_add_tags", F_AssetAddTags, 2},
    {"asset_remove_tags", F_AssetRemoveTags, 2},
    {"asset_has_tags", F_AssetHasTags, 2},
    {"asset_has_any_tag", F_AssetHasAnyTag, 2},
    {"asset_clear_tags", F_AssetClearTags, 1},
};

} // namespace

std::span<const DrawingBuiltin> Builtins_AssetTagTable()
{
    // The table has static storage, so the span stays valid for the whole run.
    return kTable;
}
