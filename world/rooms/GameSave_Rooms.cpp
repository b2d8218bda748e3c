// The room part of a saved game: every running room with its legacy
// backgrounds, views and tiles, its layers with their background, tilemap,
// sprite and tile elements, and its active and inactive instances. Written
// field by field from the running rooms, read into records (GameSave_Record.h)
// and turned back into running rooms.
#include "world/rooms/GameSave_Rooms.h"

#include "base/gamedata/GameData_Header.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/buffers/SaveWriter.h"
#include "base/memory/VMString.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "base/memory/MemoryManager.h"
#include "graphics/camera/CCameraManager.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "runtime/objects/InternalObject.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/GameSave_Record.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Fixed limits far beyond any game; a count above one is damage. Counts are
// also bounded by the bytes their items need.
constexpr int32_t kMaxRooms = 1 << 16;
constexpr int32_t kMaxLegacyTiles = 1 << 20;
constexpr int32_t kMaxLayers = 1 << 16;
constexpr int32_t kMaxElements = 1 << 20;
constexpr int32_t kMaxInstances = 1 << 20;
constexpr int32_t kMaxTilemapSide = 1 << 16;
// A side limit alone is not enough: 65536 x 65536 would be 2^32 cells. The product has its own cap
// of 16,777,216 cells, which is 64 MiB at four bytes a cell.
constexpr int64_t kMaxTilemapCells = 1 << 24;

// The least bytes of each record, from its fixed fields.
constexpr size_t kLegacyTileBytes = 14 * 4;
// In order: id, the least a name can take, depth, four floats (position and speed), two flags,
// four ints (begin script, end script, effect, shader) and four element counts, 69 bytes in all. A
// field added to WriteLayer and ReadLayer has to be added here too.
constexpr size_t kLayerBytes = 4 + 1 + 4 + 4 * 4 + 2 * 4 + 4 * 4 + 4 * 4;
constexpr size_t kBackgroundElementBytes = 13 * 4;
constexpr size_t kTilemapBytes = 4 + 1 + 4 * 4 + 4 + 4 + 4;
constexpr size_t kSpriteElementBytes = 10 * 4;
constexpr size_t kTileElementBytes = 13 * 4;
constexpr size_t kInstanceBytes = 46 * 4;

// Bits that say which run-time lists hold an instance: a loaded instance is
// on none of them yet, whatever its saved flags say.
constexpr uint32_t kListMembershipFlags =
    INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE | INSTANCE_OBJECT_CHANGE_PENDING | INSTANCE_ACTIVATION_PENDING;

// A script value as the layer record holds it: -1 for a method.
int32_t SavedScript(const RValue& value)
{
    // The object test comes first so that a method never reaches the integer conversion. A method
    // therefore does not survive a save: it loads as -1, which counts as no script.
    return RValue_GetKind(&value) == VALUE_OBJECT ? -1 : RValue_ToInt32(&value);
}

bool ScriptIsSet(const RValue& value)
{
    // A live method counts as set although SavedScript gives -1 for it. For numbers, 0 is a script
    // index and counts as set, while -1 does not.
    return RValue_GetKind(&value) == VALUE_OBJECT || SavedScript(value) >= 0;
}

// Element names point into the game data image and are never freed; a
// loaded name is kept once for the run, however often it is loaded.
const char* KeepName(const std::optional<std::string>& name)
{
    // The set is node based, so a string never moves when later names are inserted, and pointers
    // handed out earlier stay valid. Nothing may be erased from it while an element can still hold
    // such a pointer.
    static std::unordered_set<std::string> kept;
    if (!name.has_value())
        return nullptr;
    // Inserting a name that is already there returns the existing entry, so two elements with
    // equal names share one pointer.
    return kept.insert(*name).first->c_str();
}

// Takes the settings of a saved element into a pooled one, keeping the
// pooled element's own kind, id, name and links.
template <typename Element>
void TakeSettings(Element* into, const Element& saved)
{
    // The base part must be copied before the full assignment, which overwrites it with the
    // record's unlinked one. Putting it back afterwards leaves only the fields of the derived
    // element type changed.
    const CLayerElement own = *into;
    *into = saved;
    static_cast<CLayerElement&>(*into) = own;
}

// --- the records of fixed fields -------------------------------------------
// One list of each record's fields serves both directions: Fields is a
// FieldWriter over the live record or a FieldReader into the saved one.

class FieldWriter
{
public:
    explicit FieldWriter(SaveWriter& w) : m_w(w) {}
    // Records hold flags both as bytes and as bools, hence the two overloads. Any nonzero byte is
    // written as true, so a byte of 5 comes back as 1.
    void Flag(const uint8_t& v) { m_w.Flag(v != 0); }
    void Flag(const bool& v) { m_w.Flag(v); }
    void I32(const int32_t& v) { m_w.I32(v); }
    void U32(const uint32_t& v) { m_w.U32(v); }
    void F32(const float& v) { m_w.F32(v); }
    // A float stored as a truncated int32.
    void Whole(const float& v) { m_w.Truncated(v); }

private:
    SaveWriter& m_w;
};

// Has the same method names as FieldWriter, since the field lists call either one without knowing
// which. The parameters are non-const references: a read stores straight into the record's field.
// A new field kind needs a method in both classes.
class FieldReader
{
public:
    explicit FieldReader(SaveReader& r) : m_r(r) {}
    void Flag(uint8_t& v) { v = m_r.Flag() ? 1 : 0; }
    void Flag(bool& v) { v = m_r.Flag(); }
    void I32(int32_t& v) { v = m_r.I32(); }
    void U32(uint32_t& v) { v = m_r.U32(); }
    void F32(float& v) { v = m_r.F32(); }
    // The fraction is lost on the way through a save: 10.75 is written as 10 and comes back as
    // 10.0.
    void Whole(float& v) { v = static_cast<float>(m_r.I32()); }

private:
    SaveReader& m_r;
};

// The order of the calls is the byte layout. Changing a list changes writing and reading together,
// but saves made before the change no longer line up, and the least-bytes constant of that record
// has to follow. The record parameter deduces to const when writing and to non-const when reading.
constexpr auto kBackgroundFields = [](auto& f, auto& b) {
    f.Flag(b.visible);
    f.Flag(b.foreground);
    f.I32(b.index);
    f.F32(b.x);
    f.F32(b.y);
    f.Flag(b.htiled);
    f.Flag(b.vtiled);
    f.F32(b.hspeed);
    f.F32(b.vspeed);
    f.F32(b.xscale);
    f.F32(b.yscale);
    f.I32(b.blend);
    f.F32(b.alpha);
};

constexpr auto kViewFields = [](auto& f, auto& v) {
    f.Flag(v.visible);
    // The loop works on pointers so that a read reaches the field itself and not a copy. All
    // fields in one braced list must share a type, or the list's type cannot be deduced.
    for (auto* whole : {&v.xview, &v.yview, &v.wview, &v.hview})
        f.Whole(*whole);
    for (auto* i : {&v.xport, &v.yport, &v.wport, &v.hport})
        f.I32(*i);
    f.F32(v.angle);
    // The camera id is saved as a plain number, so it only means something once the save's cameras
    // sit in their slots again.
    for (auto* i : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surfaceId, &v.cameraId})
        f.I32(*i);
};

// Fourteen calls of four bytes each, counting the five in the loop, which is what kLegacyTileBytes
// stands for.
constexpr auto kLegacyTileFields = [](auto& f, auto& t) {
    f.F32(t.x);
    f.F32(t.y);
    for (auto* i : {&t.backgroundIndex, &t.left, &t.top, &t.width, &t.height})
        f.I32(*i);
    f.F32(t.depth);
    f.I32(t.id);
    f.F32(t.xscale);
    f.F32(t.yscale);
    f.I32(t.blend);
    f.F32(t.alpha);
    f.Flag(t.visible);
};

// Covers the settings object of a background element, not the element itself, so the element's own
// id and name are not saved.
constexpr auto kBackgroundElementFields = [](auto& f, auto& s) {
    f.Flag(s.visible);
    f.Flag(s.foreground);
    f.I32(s.spriteIndex);
    f.Flag(s.htiled);
    f.Flag(s.vtiled);
    f.F32(s.xscale);
    f.F32(s.yscale);
    f.Flag(s.stretch);
    f.I32(s.blend);
    f.F32(s.alpha);
    f.F32(s.imageIndex);
    f.F32(s.imageSpeed);
    f.I32(s.speedType);
};

// Only the sprite's own settings are listed. The element's id and name are left out, and a loaded
// element keeps those its pooled element came with.
constexpr auto kSpriteElementFields = [](auto& f, auto& e) {
    f.I32(e.spriteIndex);
    f.F32(e.imageSpeed);
    f.I32(e.speedType);
    f.F32(e.xscale);
    f.F32(e.yscale);
    f.F32(e.angle);
    // The call has to match the field's exact type: a read binds a reference to the field, and I32
    // would not compile on this unsigned blend. The background lists use I32 because their blend
    // is signed.
    f.U32(e.blend);
    f.F32(e.alpha);
    f.F32(e.x);
    f.F32(e.y);
};

constexpr auto kTileElementFields = [](auto& f, auto& e) {
    f.Flag(e.visible);
    f.I32(e.spriteIndex);
    f.F32(e.x);
    f.F32(e.y);
    f.I32(e.width);
    f.I32(e.height);
    f.F32(e.xscale);
    f.F32(e.yscale);
    f.F32(e.angle);
    f.U32(e.blend);
    f.F32(e.alpha);
    f.I32(e.sourceX);
    f.I32(e.sourceY);
};

// A record written, or read, through its field list.
template <typename Record, typename FieldList>
void Write(SaveWriter& w, const Record& record, FieldList fields)
{
    // The writer needs a name of its own because the field lists take it by non-const reference,
    // which a temporary cannot bind to.
    FieldWriter f(w);
    fields(f, record);
}

template <typename Record, typename FieldList>
void Read(SaveReader& r, Record& record, FieldList fields)
{
    FieldReader f(r);
    fields(f, record);
}

// A reader of one kind of record, for ReadList.
template <typename FieldList>
auto Reader(FieldList fields)
{
    // The field list is captured by copy, so the returned reader stays usable after this function
    // ends. The record type is deduced at each call, from the vector that ReadList fills.
    return [fields](SaveReader& r, auto& record) { Read(r, record, fields); };
}

// --- writing ---------------------------------------------------------------

void WriteTilemapElement(SaveWriter& w, const CLayerTilemapElement& e)
{
    w.I32(e.tilesetIndex);
    w.Text(e.name);
    w.F32(e.x);
    w.F32(e.y);
    w.I32(e.width);
    w.I32(e.height);
    w.F32(e.frame);
    // Widened to 64 bits before multiplying, so large sides cannot overflow. A negative side
    // counts as zero cells here.
    const int64_t cells = int64_t{std::max(e.width, 0)} * std::max(e.height, 0);
    // The reader works out the number of cells from width and height, so exactly that many must be
    // written. A tilemap without cell storage writes a zero for each cell instead of leaving them
    // out.
    for (int64_t i = 0; i < cells; ++i)
        w.U32(e.tiles != nullptr ? e.tiles[i] : 0u);
    w.U32(e.tileMask);
}

// The layer's elements of one kind, in element-list order, preceded by
// their count; background elements without settings have nothing to save.
template <typename Element, typename Write>
void WriteElements(SaveWriter& w, const CLayer& layer, Write write)
{
    // Gathered first because the count goes before the items and is only known after the whole
    // element list has been walked and filtered.
    std::vector<const Element*> elements;
    for (const CLayerElement* e = layer.elements.head; e != nullptr; e = e->next)
        if (e->type == Element::kType)
            elements.push_back(static_cast<const Element*>(e));
    // Has to happen before the count is written. The background writer dereferences the settings,
    // so an element without them would crash there, and dropping it later would make the count
    // wrong.
    if constexpr (Element::kType == LAYER_ELEMENT_BACKGROUND)
        std::erase_if(elements, [](const Element* e) { return e->settings == nullptr; });
    w.I32(static_cast<int32_t>(elements.size()));
    for (const Element* e : elements)
        write(w, *e);
}

void WriteLayer(SaveWriter& w, const CLayer& layer)
{
    w.I32(layer.id);
    // Written by hand, not through a field list, so every change here needs the same change at the
    // same place in ReadLayer.
    w.Text(layer.name);
    w.I32(layer.depth);
    for (float f : {layer.x, layer.y, layer.hspeed, layer.vspeed})
        w.F32(f);
    w.Flag(layer.visible);
    w.Flag(layer.dynamic);
    w.I32(SavedScript(layer.beginScript));
    w.I32(SavedScript(layer.endScript));
    // Layer effects are objects, which a save does not hold.
    w.I32(-1);
    w.I32(layer.shader);
    // Elements are grouped by kind: backgrounds, tilemaps, sprites, tiles. Order within a kind is
    // kept, but how the kinds were interleaved in the layer is not. Elements of other kinds are
    // not written.
    WriteElements<CLayerBackgroundElement>(
        w, layer, [](SaveWriter& out, const CLayerBackgroundElement& e) { Write(out, *e.settings, kBackgroundElementFields); });
    WriteElements<CLayerTilemapElement>(w, layer, WriteTilemapElement);
    WriteElements<CLayerSpriteElement>(
        w, layer, [](SaveWriter& out, const CLayerSpriteElement& e) { Write(out, e, kSpriteElementFields); });
    WriteElements<CLayerTileElement>(
        w, layer, [](SaveWriter& out, const CLayerTileElement& e) { Write(out, e, kTileElementFields); });
}

void WriteInstances(SaveWriter& w, const RoomInstanceList& list)
{
    // The count comes from the list and the items from walking it, so the two must agree or the
    // reader loses its place in everything that follows.
    w.I32(list.Count());
    for (CInstance* i = list.Head(); i != nullptr; i = list.Next(i))
        i->Serialise(w.Buffer());
}

// --- reading ---------------------------------------------------------------

void ReadTilemapElement(SaveReader& r, SavedTilemap& t)
{
    t.tileset = r.I32();
    t.name = GameSave_ReadText(r);
    t.x = r.F32();
    t.y = r.F32();
    t.width = r.I32();
    t.height = r.I32();
    t.frame = r.F32();
    // The multiplication is done in 64 bits: 65536 x 65536 is 2^32 and would not fit an int32. For
    // example, 5000 x 4000 passes both side limits, but its 20,000,000 cells are over the cell
    // limit.
    const int64_t cells = int64_t{t.width} * t.height;
    if (r.Ok() && (t.width < 0 || t.height < 0 || t.width > kMaxTilemapSide || t.height > kMaxTilemapSide ||
                   cells > kMaxTilemapCells || static_cast<uint64_t>(cells) * 4 > r.Remaining())) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "tilemap of %d x %d cells does not fit", t.width, t.height);
        r.Fail(reason);
        return;
    }
    t.cells.resize(static_cast<size_t>(cells));
    for (uint32_t& cell : t.cells)
        cell = r.U32();
    t.mask = r.U32();
}

// A counted list of records read into a vector; stops at the first failure.
template <typename Item, typename Read>
void ReadList(SaveReader& r, std::vector<Item>& items, size_t minBytes, int32_t limit, const char* what, Read read)
{
    // The vector is sized before any item is read, so the count has to be checked against the
    // bytes left first. A count of 1000 sprite elements, for example, needs at least 40,000 bytes.
    const int32_t count = r.Count(minBytes, limit, what);
    items.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && r.Ok(); ++i)
        read(r, items[static_cast<size_t>(i)]);
}

void ReadLayer(SaveReader& r, SavedLayer& layer)
{
    layer.id = r.I32();
    layer.name = GameSave_ReadText(r);
    layer.depth = r.I32();
    for (float* f : {&layer.x, &layer.y, &layer.hspeed, &layer.vspeed})
        *f = r.F32();
    layer.visible = r.Flag();
    layer.dynamic = r.Flag();
    layer.beginScript = r.I32();
    layer.endScript = r.I32();
    r.I32(); // the effect, which a save never holds
    layer.shader = r.I32();
    // The four lists must be read in the order WriteLayer writes them. Nothing in the stream names
    // the kind of a list.
    ReadList(r, layer.backgrounds, kBackgroundElementBytes, kMaxElements, "background element",
             Reader(kBackgroundElementFields));
    ReadList(r, layer.tilemaps, kTilemapBytes, kMaxElements, "tilemap element", ReadTilemapElement);
    ReadList(r, layer.sprites, kSpriteElementBytes, kMaxElements, "sprite element", Reader(kSpriteElementFields));
    ReadList(r, layer.tiles, kTileElementBytes, kMaxElements, "tile element", Reader(kTileElementFields));
}

void ReadInstance(SaveReader& r, InstanceSaveRecord& record)
{
    // When the fields could not be read, the object index means nothing, and looking it up would
    // report a second, misleading reason.
    if (!record.Read(r))
        return;
    // Checked while reading because MakeInstance hands this index to Instance_SetObjectIndex when
    // the save is applied, and by then the old game is gone and the load can no longer be refused.
    if (Object_Find(record.objectIndex) == nullptr) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "instance %d names no object (%d)", record.id, record.objectIndex);
        r.Fail(reason);
    }
}

void ReadRoom(SaveReader& r, SavedRoom& room)
{
    // Must follow CRoom::Serialise field by field. Only the backgrounds, views, tiles and elements
    // share a field list with the writer; the other fields are kept in step by hand.
    room.caption = GameSave_ReadText(r);
    room.width = r.I32();
    room.height = r.I32();
    room.speed = r.I32();
    room.persistent = r.Flag();
    room.colour = r.U32();
    room.showColour = r.Flag();
    // Only whether a text is there matters; its content is dropped.
    room.hasCreationCode = GameSave_ReadText(r).has_value();
    for (RoomBackground& b : room.backgrounds)
        Read(r, b, kBackgroundFields);
    room.viewsEnabled = r.Flag();
    for (RoomView& v : room.views)
        Read(r, v, kViewFields);
    ReadList(r, room.tiles, kLegacyTileBytes, kMaxLegacyTiles, "legacy tile", Reader(kLegacyTileFields));
    ReadList(r, room.layers, kLayerBytes, kMaxLayers, "layer", ReadLayer);
    // Active instances come first, then inactive ones, as WriteInstances is called. Which list a
    // record ends up in decides its activation state later, whatever its flags say.
    for (std::vector<InstanceSaveRecord>* list : {&room.active, &room.inactive}) {
        const int32_t count = r.Count(kInstanceBytes, kMaxInstances, "instance");
        list->reserve(static_cast<size_t>(count));
        // A failure leaves a partly filled record at the end of the list. That does no harm,
        // because GameSave_ReadRooms then returns false.
        for (int32_t i = 0; i < count && r.Ok(); ++i)
            ReadInstance(r, list->emplace_back());
    }
}

// --- applying --------------------------------------------------------------

template <typename Element>
void AddElement(CRoom* room, CLayer* layer, Element* element, bool current)
{
    Layer_AddElement(room, layer, element, current);
}

void MakeLayer(CRoom* room, const SavedLayer& saved, bool current)
{
    // Builds one live layer from a pooled one. Depth is set before the layer is inserted, since
    // its place in the room depends on it, and the elements are added once the layer is in the
    // room.
    CLayer* layer = Layer_TakeLayer();
    layer->id = saved.id;
    layer->depth = saved.depth;
    layer->x = saved.x;
    layer->y = saved.y;
    layer->hspeed = saved.hspeed;
    layer->vspeed = saved.vspeed;
    layer->visible = saved.visible;
    layer->dynamic = saved.dynamic;
    layer->shader = saved.shader;
    if (saved.name.has_value()) {
        // The layer gets its own copy, as the record is gone after the load, and ownsName marks
        // that copy as the layer's to release. Element names go through KeepName instead.
        layer->name = VM_StrDup(saved.name->c_str());
        layer->ownsName = true;
    }
    RValue_FromReal(&layer->beginScript, saved.beginScript);
    RValue_FromReal(&layer->endScript, saved.endScript);
    Layer_InsertByDepth(room, layer);
    // Layer ids are never handed out twice in a run.
    Layer_SetMaxRoomLayerId(saved.id);
    for (const LayerBackgroundSettings& s : saved.backgrounds) {
        CLayerBackgroundElement* e = Layer_NewBackgroundElement();
        // Each element gets a settings object of its own, copied from the record, so the record
        // can be destroyed afterwards.
        e->settings = new LayerBackgroundSettings(s);
        AddElement(room, layer, e, current);
    }
    for (const SavedTilemap& t : saved.tilemaps) {
        CLayerTilemapElement* e = Layer_NewTilemapElement();
        e->tilesetIndex = t.tileset;
        e->name = KeepName(t.name);
        e->x = t.x;
        e->y = t.y;
        e->width = t.width;
        e->height = t.height;
        e->frame = t.frame;
        e->tileMask = t.mask;
        // A tilemap with no cells gets no storage here and does not claim to own any. Otherwise
        // the block comes from MemoryManager, and ownsTiles marks it as belonging to the element.
        if (!t.cells.empty()) {
            e->tiles = static_cast<uint32_t*>(
                MemoryManager::Alloc(t.cells.size() * sizeof(uint32_t), __FILE__, __LINE__, false));
            std::memcpy(e->tiles, t.cells.data(), t.cells.size() * sizeof(uint32_t));
            e->ownsTiles = true;
        }
        AddElement(room, layer, e, current);
    }
    for (const CLayerSpriteElement& s : saved.sprites) {
        CLayerSpriteElement* e = Layer_NewSpriteElement();
        // A plain assignment would also overwrite the id, kind and list links the pooled element
        // came with.
        TakeSettings(e, s);
        AddElement(room, layer, e, current);
    }
    for (const CLayerTileElement& s : saved.tiles) {
        CLayerTileElement* e = Layer_NewTileElement();
        TakeSettings(e, s);
        AddElement(room, layer, e, current);
    }
    // A saved -1 does not count as set, so a layer whose scripts were both absent or methods does
    // not ask for the script instance.
    if (ScriptIsSet(layer->beginScript) || ScriptIsSet(layer->endScript))
        Layer_EnsureScriptInstance();
}

// An instance of the record, without events. Setting the object takes the
// object's flags, sprite, mask and depth; the record's fields then restore
// what the instance had, its visible flag included (an instance hidden at
// run time stays hidden).
CInstance* MakeInstance(InstanceSaveRecord& record, bool current, bool inactive)
{
    // Starts as a placeholder at 0, 0 with id 0 and the internal object. Its real id, flags,
    // object and fields are put on in the steps below, and their order matters.
    auto* instance = new CInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
    instance->m_id = record.id;
    // The pending-activation bit is masked out here and may be added again just below, so the
    // inactive list decides it and not the saved flags.
    uint32_t flags = record.flags & ~kListMembershipFlags;
    if (inactive)
        flags |= INSTANCE_DEACTIVATED | INSTANCE_ACTIVATION_PENDING;
    // The layer bit is taken from the new instance itself, because the saved one was masked out
    // and says nothing about this run.
    instance->m_instanceFlags = flags | (instance->m_instanceFlags & INSTANCE_ON_LAYER);
    // Instances of kept rooms and deactivated ones are not linked; only an active instance of the
    // current room is.
    const bool link = current && (flags & INSTANCE_DEACTIVATED) == 0;
    Instance_SetObjectIndex(instance, record.objectIndex, link);
    instance->m_lastFrameCount = -1.0f;
    instance->RestoreSavedFields(record);
    instance->m_instanceFlags = (instance->m_instanceFlags & ~INSTANCE_VISIBLE) | (flags & INSTANCE_VISIBLE);
    return instance;
}

} // namespace

std::optional<std::string> GameSave_ReadText(SaveReader& reader)
{
    // The result is an own string, so a record does not depend on the view into the reader. A text
    // that happens to equal the marker also reads as absent.
    const std::string_view text = reader.Text();
    if (text == kSaveAbsentText)
        return std::nullopt;
    return std::string(text);
}

void CRoom::Serialise(IBuffer* buffer) const
{
    SaveWriter w(buffer);
    w.Text(m_pCaption);
    w.I32(m_width);
    w.I32(m_height);
    w.I32(m_speed);
    w.Flag(m_persistent != 0);
    w.U32(m_colour);
    w.Flag(m_showColour != 0);
    // Room code is translated game code: the record marks only that the
    // room has creation code.
    w.Text(m_hasCreationCodeText ? "" : nullptr);
    for (const RoomBackground* b : m_pBackgrounds)
        Write(w, *b, kBackgroundFields);
    w.Flag(m_viewsEnabled != 0);
    for (const RoomView* v : m_pViews)
        Write(w, *v, kViewFields);
    w.I32(static_cast<int32_t>(m_tiles.size()));
    for (const RoomTile& t : m_tiles)
        Write(w, t, kLegacyTileFields);
    // The loaded layers are put in by depth, but the count written here must still match the
    // number of layers walked below.
    w.I32(m_layers.count);
    for (const CLayer* layer = m_layers.head; layer != nullptr; layer = layer->next)
        WriteLayer(w, *layer);
    WriteInstances(w, m_active);
    WriteInstances(w, m_inactive);
}

void CRoom::Deserialise(SavedRoom& record, bool current)
{
    // The old caption is released before its pointer is overwritten, or it would leak.
    MemoryManager::Free(m_pCaption);
    m_pCaption = record.caption.has_value() ? VM_StrDup(record.caption->c_str()) : nullptr;
    m_width = record.width;
    m_height = record.height;
    m_speed = record.speed;
    m_persistent = record.persistent ? 1 : 0;
    m_colour = record.colour;
    m_showColour = record.showColour ? 1 : 0;
    // The creation code stays none: it does not run again.
    m_hasCreationCodeText = record.hasCreationCode;
    m_creationCodeId = -1;
    // The values are copied into the slot objects the room already has, so the pointers in
    // m_pBackgrounds stay as they are.
    for (int32_t i = 0; i < ROOM_BACKGROUND_SLOTS; ++i)
        *m_pBackgrounds[i] = record.backgrounds[i];
    m_viewsEnabled = record.viewsEnabled ? 1 : 0;
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i)
        *m_pViews[i] = record.views[i];
    m_tiles = record.tiles;
    // Index of the last tile: 2 for three tiles, -1 for none.
    m_lastTileIndex = static_cast<int32_t>(m_tiles.size()) - 1;
    // Layers are built before the instances so that Layer_AddInstance works on a room that already
    // has them.
    for (const SavedLayer& layer : record.layers)
        MakeLayer(this, layer, current);
    for (InstanceSaveRecord& saved : record.active) {
        CInstance* instance = MakeInstance(saved, current, false);
        m_active.Append(instance);
        // If two records share an id, the first keeps the entry in the id map. The second still
        // goes into the room's list. Instances of kept rooms are not entered at all.
        if (current && Instance_FindById(instance->m_id) == nullptr)
            Instance_IdTable().Insert(instance->m_id, instance);
        if (current)
            Layer_AddInstance(this, instance);
    }
    // Comes after the active list, so on a shared id the active instance is the one found by id.
    for (InstanceSaveRecord& saved : record.inactive) {
        CInstance* instance = MakeInstance(saved, current, true);
        m_inactive.Append(instance);
        if (current && Instance_FindById(instance->m_id) == nullptr)
            Instance_IdTable().Insert(instance->m_id, instance);
        if (current)
            Layer_AddInstance(this, instance);
    }
}

void GameSave_WriteRooms(IBuffer* buffer)
{
    SaveWriter w(buffer);
    const int32_t count = Room_RunningCount();
    w.I32(count);
    w.I32(Room_GetLastInstanceId());
    w.I32(Room_GetLastTileId());
    // The slot index is the room's id. An empty slot still writes its flag, so later rooms keep
    // their ids when loaded.
    for (int32_t i = 0; i < count; ++i) {
        const CRoom* room = Room_RunningData(i);
        w.Flag(room != nullptr);
        if (room != nullptr)
            room->Serialise(buffer);
    }
}

bool GameSave_ReadRooms(SaveReader& reader, SavedRooms& rooms)
{
    reader.SetPart("rooms");
    // Four is the least a slot takes: the flag of an empty one.
    const int32_t count = reader.Count(4, kMaxRooms, "room");
    rooms.lastInstanceId = reader.I32();
    rooms.lastTileId = reader.I32();
    rooms.slots.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && reader.Ok(); ++i) {
        if (!reader.Flag())
            continue;
        rooms.slots[static_cast<size_t>(i)] = std::make_unique<SavedRoom>();
        ReadRoom(reader, *rooms.slots[static_cast<size_t>(i)]);
    }
    return reader.Ok();
}

namespace {

// Looks through both lists of every running room. The cost grows with rooms and instances, and it
// is run for each instance left in the id map.
bool HeldByARunningRoom(const CInstance* instance)
{
    for (int32_t i = 0; i < Room_RunningCount(); ++i) {
        const CRoom* room = Room_RunningData(i);
        if (room != nullptr && (room->m_active.Contains(instance) || room->m_inactive.Contains(instance)))
            return true;
    }
    return false;
}

// The current room's instances go without events; every object's lists and
// the id map are emptied, deleting what only the map still held.
void FreeRunningInstances()
{
    if (CRoom* current = Run_CurrentRoom) {
        Layer_ReleaseRoomElements(current);
        current->FreeActiveInstances();
        current->FreeInactiveInstances();
    }
    Object_Table().ForEach([](CObject* object) {
        object->m_instances.Clear();
        object->m_instancesRecursive.Clear();
    });
    // Copied out first because the loop below deletes from the table, which must not happen while
    // the table is being walked.
    std::vector<CInstance*> left;
    Instance_IdTable().ForEach([&left](CInstance* instance) { left.push_back(instance); });
    for (CInstance* instance : left) {
        // The map entry goes in every case, even for an instance that stays alive with its kept
        // room, so the map is empty before the loaded ids go in.
        Instance_IdTable().Delete(instance->m_id, instance);
        // A kept room's instance goes with its room.
        if (HeldByARunningRoom(instance))
            continue;
        Instance_Unlink(instance);
        // With the collector on, the instance is only dropped from the roots and freeing it is
        // left to the collector; deleting it here as well would free it twice.
        if (g_GC.enabled)
            GC_RemoveFromRootContainer(instance);
        else
            delete instance;
    }
}

// The cameras a save brings have taken the slots of the old rooms' view
// cameras: the old rooms must not take them with them.
void DeleteRunningRoom(int32_t id)
{
    CRoom* room = Room_RunningData(id);
    if (room == nullptr)
        return;
    // With the ids cleared, destroying the room finds no camera to take along. This must come
    // before Room_DestroyRunning.
    if (g_fFormat2)
        for (RoomView* view : room->m_pViews)
            view->cameraId = -1;
    Room_DestroyRunning(id);
}

// The counters go past every loaded id, so that no id is handed out twice.
void SetCounters(const SavedRooms& rooms)
{
    // Starts from the saved counters and only goes up: with a saved counter of 100200 and an
    // instance 100350 in some room, the counter becomes 100350.
    int32_t lastInstance = rooms.lastInstanceId;
    int32_t lastTile = rooms.lastTileId;
    for (const std::unique_ptr<SavedRoom>& room : rooms.slots) {
        if (room == nullptr)
            continue;
        for (const auto* list : {&room->active, &room->inactive})
            for (const InstanceSaveRecord& i : *list)
                lastInstance = std::max(lastInstance, i.id);
        for (const RoomTile& t : room->tiles)
            lastTile = std::max(lastTile, t.id);
    }
    Room_SetLastInstanceId(lastInstance);
    Room_SetLastTileId(lastTile);
}

} // namespace

void GameSave_ApplyRooms(SavedRooms& rooms, int32_t currentRoom)
{
    // Has to run while Run_CurrentRoom still points at the old room, since it releases that room's
    // elements and instances. Only then is the pointer cleared and are the old rooms destroyed.
    FreeRunningInstances();
    SetCounters(rooms);
    Run_CurrentRoom = nullptr;
    for (int32_t i = 0; i < Room_RunningCount(); ++i)
        DeleteRunningRoom(i);
    // Done once the old rooms are gone, so that each saved slot lands at its own index.
    Room_ResizeRunning(static_cast<int32_t>(rooms.slots.size()));
    for (size_t i = 0; i < rooms.slots.size(); ++i) {
        if (rooms.slots[i] == nullptr)
            continue;
        const auto id = static_cast<int32_t>(i);
        // The table takes ownership of the room; the pointer returned here is only borrowed.
        CRoom* room = Room_SetRunning(id, std::make_unique<CRoom>());
        // The room is made current before it is filled, so code called by Deserialise already sees
        // it as Run_CurrentRoom.
        if (id == currentRoom)
            Room_SetCurrent(id);
        room->Deserialise(*rooms.slots[i], id == currentRoom);
    }
    // The loop only reaches the current room if its slot holds a record, so the call is made once
    // more for every case.
    Room_SetCurrent(currentRoom);
    Room_SetWindowSize();
    if (CRoom* current = Run_CurrentRoom) {
        for (CInstance* i = current->m_active.Head(); i != nullptr; i = current->m_active.Next(i)) {
            if (Instance_FindById(i->m_id) == nullptr)
                Instance_IdTable().Insert(i->m_id, i);
            // Loaded instances start with their collision tree bit cleared. They are marked here,
            // before the rebuild below.
            Instance_MarkCollisionDirty(i);
        }
    }
    CollisionTree_Rebuild(true);
    // Comes last because the views, with their saved camera ids, only exist once the rooms have
    // been filled.
    if (g_fFormat2)
        CameraManager().BindRoomCameras();
}
