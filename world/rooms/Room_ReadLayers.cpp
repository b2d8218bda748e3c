/*
 * Builds a room's layers in two ways: by decoding the layer records of the game image, or by
 * copying the layers of another room. Reading goes from the offset list to one record per layer,
 * whose type picks a body reader; that reader takes elements from the pools, fills them and adds
 * them with fresh ids. Copying keeps the layer and element ids and duplicates owned data such as
 * tile arrays and background settings. Reads go through one cursor whose error state ends the
 * loops and becomes the result. The pools are initialised before the first layer is read.
 */
#include "world/rooms/Room_ReadLayers.h"

#include "base/memory/MemoryManager.h"
#include "graphics/backend/EffectsManager.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/ImageCursor.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_GCProxy.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Draw.h"

#include <cstdlib>
#include <cstring>

namespace {

// Values of the type field at offset 8 of a layer record. A type without a body reader, the effect
// type among them, gives a layer with no elements.
enum LayerRecordType : int32_t
{
    LAYER_RECORD_BACKGROUND = 1,
    LAYER_RECORD_INSTANCES = 2,
    LAYER_RECORD_ASSETS = 3,
    LAYER_RECORD_TILES = 4,
    LAYER_RECORD_EFFECT = 6,
};

// Sizes in bytes as laid out in the image. The layer record size also locates what follows the
// record, and the effect parameter size is the stride between parameters; a change to either
// shifts every later read of that layer.
constexpr uint32_t kLayerRecordSize = 48;
constexpr uint32_t kEffectParamSize = 12;
constexpr uint32_t kBackgroundDataSize = 40;
constexpr uint32_t kTileRecordSize = 48;
constexpr uint32_t kSpriteRecordSize = 44;
constexpr uint32_t kParticleRecordSize = 32;

// Drops the top byte, which holds the alpha: 0x80FF0000 gives 0xFF0000.
uint32_t Blend(uint32_t colour)
{
    return colour & 0xFFFFFFu;
}

// Scales the top byte to the range 0 to 1: 0x80FF0000 gives 128 / 255, about 0.502.
float Alpha(uint32_t colour)
{
    return static_cast<float>(colour >> 24) / 255.0f;
}

// Gives an element read from the image the next free id, then hands it to the room. Copied
// elements do not pass through here, since they keep the id of their source.
void AddElement(CRoom* room, CLayer* layer, CLayerElement* element)
{
    element->id = Layer_NextElementId();
    room->AddElementToLayer(layer, element, false);
}

// Makes the single element of a background layer, named after the layer. The settings are a
// separate allocation that the element points to, which is why CopyElement has to duplicate them.
void ReadBackground(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    if (!c.Check(at, kBackgroundDataSize, "background layer data"))
        return;
    auto* settings = new LayerBackgroundSettings;
    settings->visible = c.S32(at, "") != 0;
    settings->foreground = c.S32(at + 4, "") != 0;
    settings->spriteIndex = c.S32(at + 8, "");
    settings->htiled = c.S32(at + 12, "") != 0;
    settings->vtiled = c.S32(at + 16, "") != 0;
    settings->stretch = c.S32(at + 20, "") != 0;
    const uint32_t colour = c.U32(at + 24, "");
    // One stored colour supplies both blend and alpha; the other readers split theirs the same
    // way.
    settings->blend = static_cast<int32_t>(Blend(colour));
    settings->alpha = Alpha(colour);
    settings->imageIndex = c.F32(at + 28, "");
    settings->imageSpeed = c.F32(at + 32, "");
    settings->speedType = c.S32(at + 36, "");
    CLayerBackgroundElement* element = Layer_NewBackgroundElement();
    element->name = layer->name;
    element->settings = settings;
    AddElement(room, layer, element);
}

// Makes one element per instance id. Only the id is recorded here; no instance is created or
// looked up.
void ReadInstances(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    const int32_t count = c.S32(at, "instance layer count");
    // The count is widened to 64 bits before the multiplication, so a huge count cannot wrap round
    // to a small size and pass the check. With 3 ids the list takes 12 bytes, read at offsets 4, 8
    // and 12.
    if (count <= 0 || !c.Check(at + 4, static_cast<uint64_t>(count) * 4, "instance layer ids"))
        return;
    for (int32_t i = 0; i < count; ++i) {
        CLayerInstanceElement* element = Layer_NewInstanceElement();
        element->instanceId = c.S32(at + 4 + static_cast<uint32_t>(i) * 4, "");
        AddElement(room, layer, element);
    }
}

// Positions are stored as integers and converted to float, scales are stored as floats. The eight
// bytes at offsets 28 to 35 are not read.
void ReadTile(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    if (!c.Check(at, kTileRecordSize, "tile record"))
        return;
    CLayerTileElement* tile = Layer_NewTileElement();
    tile->visible = 1;
    tile->x = static_cast<float>(c.S32(at, ""));
    tile->y = static_cast<float>(c.S32(at + 4, ""));
    tile->spriteIndex = c.S32(at + 8, "");
    tile->sourceX = c.S32(at + 12, "");
    tile->sourceY = c.S32(at + 16, "");
    tile->width = c.S32(at + 20, "");
    tile->height = c.S32(at + 24, "");
    tile->xscale = c.F32(at + 36, "");
    tile->yscale = c.F32(at + 40, "");
    const uint32_t colour = c.U32(at + 44, "");
    tile->blend = Blend(colour);
    tile->alpha = Alpha(colour);
    AddElement(room, layer, tile);
}

// Sprite and sequence records share one layout; the last fields are the
// image speed and index for a sprite, the speed scale and head position
// for a sequence.
struct AssetRecord
{
    const char* name;
    int32_t index;
    float x, y, xscale, yscale;
    uint32_t blend;
    float alpha, speed;
    int32_t speedType;
    float position, angle;
};

// Decodes the shared layout into plain values before any element is taken from a pool, so a
// damaged record leaves no half-filled element behind. The caller gives the position and speed
// fields their meaning.
bool ReadAssetRecord(ImageCursor& c, uint32_t at, const char* what, AssetRecord& r)
{
    if (!c.Check(at, kSpriteRecordSize, what))
        return false;
    r.name = c.Text(at, what);
    r.index = c.S32(at + 4, "");
    r.x = static_cast<float>(c.S32(at + 8, ""));
    r.y = static_cast<float>(c.S32(at + 12, ""));
    r.xscale = c.F32(at + 16, "");
    r.yscale = c.F32(at + 20, "");
    const uint32_t colour = c.U32(at + 24, "");
    r.blend = Blend(colour);
    r.alpha = Alpha(colour);
    r.speed = c.F32(at + 28, "");
    r.speedType = c.S32(at + 32, "");
    r.position = c.F32(at + 36, "");
    r.angle = c.F32(at + 40, "");
    return c.Ok();
}

void ReadSprite(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    AssetRecord r;
    if (!ReadAssetRecord(c, at, "sprite record", r))
        return;
    CLayerSpriteElement* sprite = Layer_NewSpriteElement();
    sprite->name = r.name;
    sprite->spriteIndex = r.index;
    sprite->x = r.x;
    sprite->y = r.y;
    sprite->xscale = r.xscale;
    sprite->yscale = r.yscale;
    sprite->blend = r.blend;
    sprite->alpha = r.alpha;
    sprite->imageSpeed = r.speed;
    sprite->speedType = r.speedType;
    // The one stored position sets both the image index and the sequence head, so the two start
    // out equal.
    sprite->imageIndex = r.position;
    sprite->sequenceHeadPosition = r.position;
    sprite->angle = r.angle;
    AddElement(room, layer, sprite);
}

void ReadSequence(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    AssetRecord r;
    if (!ReadAssetRecord(c, at, "sequence record", r))
        return;
    CLayerSequenceElement* sequence = Layer_NewSequenceElement();
    sequence->name = r.name;
    sequence->sequenceIndex = r.index;
    sequence->x = r.x;
    sequence->y = r.y;
    sequence->xscale = r.xscale;
    sequence->yscale = r.yscale;
    sequence->blend = r.blend;
    sequence->alpha = r.alpha;
    sequence->speedScale = r.speed;
    sequence->speedType = r.speedType;
    sequence->headPosition = r.position;
    sequence->angle = r.angle;
    AddElement(room, layer, sequence);
}

// Has its own 32-byte layout with no speed or position fields; the angle therefore sits at offset
// 28 instead of 40.
void ReadParticleSystem(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    if (!c.Check(at, kParticleRecordSize, "particle system record"))
        return;
    CLayerParticleSystemElement* system = Layer_NewParticleSystemElement();
    system->name = c.Text(at, "particle system element name");
    system->assetIndex = c.S32(at + 4, "");
    system->x = static_cast<float>(c.S32(at + 8, ""));
    system->y = static_cast<float>(c.S32(at + 12, ""));
    system->xscale = c.F32(at + 16, "");
    system->yscale = c.F32(at + 20, "");
    const uint32_t colour = c.U32(at + 24, "");
    system->blend = Blend(colour);
    system->alpha = Alpha(colour);
    system->angle = c.F32(at + 28, "");
    AddElement(room, layer, system);
}

// Four reals from a "#RRGGBBAA"-style text read as one hexadecimal number,
// its bytes from the lowest up; other texts give four zeros.
void AddColour(LayerEffectParam& param, const char* text)
{
    uint32_t value = 0;
    if (text[0] == '#') {
        char* end = nullptr;
        value = static_cast<uint32_t>(std::strtoul(text + 1, &end, 16));
    }
    for (int32_t shift = 0; shift < 32; shift += 8)
        param.reals.push_back(static_cast<float>((value >> shift) & 0xFFu) / 255.0f);
}

// The effect description of a layer record; parameters whose value names
// an image file are left out.
LayerEffectInfo* ReadEffect(ImageCursor& c, uint32_t at, const char* type, int32_t paramCount)
{
    auto* info = new LayerEffectInfo;
    info->type = type;
    uint32_t lastName = 0;
    for (int32_t i = 0; i < paramCount && c.Ok(); ++i) {
        // Parameters follow the layer record directly: parameter 2 of a record at offset 1000
        // starts at 1000 + 48 + 2 * 12 = 1072.
        const uint32_t p = at + kLayerRecordSize + static_cast<uint32_t>(i) * kEffectParamSize;
        const int32_t kind = c.S32(p, "effect parameter");
        const uint32_t nameOffset = c.U32(p + 4, "effect parameter name");
        const char* name = c.Text(p + 4, "effect parameter name");
        const char* value = c.Text(p + 8, "effect parameter value");
        if (value == nullptr || std::strstr(value, ".png") != nullptr || std::strstr(value, ".jpg") != nullptr)
            continue;
        // Neighbouring records with the same name offset are values of one parameter. Name offsets
        // A, A, B give two parameters, the first holding two values. The offsets are compared, not
        // the texts, and only with the last parameter kept, so the order of the records matters.
        if (info->params.empty() || nameOffset != lastName) {
            info->params.emplace_back();
            info->params.back().name = name != nullptr ? name : "";
            // Text parameters get type 4, the real and colour kinds type 1.
            info->params.back().type = kind == 2 ? 4 : 1;
            lastName = nameOffset;
        }
        LayerEffectParam& param = info->params.back();
        // Kind 0 adds one real, kind 1 adds four and kind 2 adds a text. Another kind leaves the
        // parameter without a new value.
        if (kind == 0)
            param.reals.push_back(std::strtof(value, nullptr));
        else if (kind == 1)
            AddColour(param, value);
        else if (kind == 2)
            param.texts.emplace_back(value);
    }
    return info;
}

using RecordReader = void (*)(CRoom*, CLayer*, ImageCursor&, uint32_t);

// Walks a count followed by that many 32-bit record offsets, calling the given reader on each. A
// zero list offset means the layer has no such assets and is no error. The loop stops at the first
// read that fails.
void ReadAssetList(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t listOffset, RecordReader read)
{
    if (listOffset == 0)
        return;
    const int32_t count = c.ListCount(listOffset, "asset list");
    for (int32_t i = 0; i < count && c.Ok(); ++i)
        read(room, layer, c, c.U32(listOffset + 4 + static_cast<uint32_t>(i) * 4, "asset record"));
}

// The data is four list offsets. Ids are handed out as elements are added, so tiles get the
// lowest, then sprites, sequences and particle systems; swapping these calls would change the ids.
void ReadAssets(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    if (!c.Check(at, 16, "assets layer data"))
        return;
    ReadAssetList(room, layer, c, c.U32(at, ""), ReadTile);
    ReadAssetList(room, layer, c, c.U32(at + 4, ""), ReadSprite);
    ReadAssetList(room, layer, c, c.U32(at + 8, ""), ReadSequence);
    ReadAssetList(room, layer, c, c.U32(at + 12, ""), ReadParticleSystem);
}

// The data is the tileset index, width and height, then one 32-bit value per cell. A negative
// tileset adds no element, and an empty grid gives a tilemap without tiles.
void ReadTiles(CRoom* room, CLayer* layer, ImageCursor& c, uint32_t at)
{
    if (!c.Check(at, 12, "tiles layer data"))
        return;
    const int32_t tileset = c.S32(at, "");
    const int32_t width = c.S32(at + 4, "");
    const int32_t height = c.S32(at + 8, "");
    if (tileset < 0)
        return;
    // The product is taken in 64 bits, with negative sizes counted as zero, so it cannot overflow
    // before the check. A 20 by 15 map has 300 cells and needs 1200 bytes after the header.
    const uint64_t cells = static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(height < 0 ? 0 : height);
    if (width < 0 || height < 0 || (cells != 0 && !c.Check(at + 12, cells * 4, "tile data")))
        return;
    CLayerTilemapElement* tilemap = Layer_NewTilemapElement();
    tilemap->name = layer->name;
    tilemap->tilesetIndex = tileset;
    tilemap->width = width;
    tilemap->height = height;
    // Template rooms read their tile data in place; running rooms copy it.
    tilemap->tiles = cells != 0 ? reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(c.At(at + 12))) : nullptr;
    AddElement(room, layer, tilemap);
}

// Fills a layer from its fixed 48-byte record, reads the effect parameters behind it, then the
// body for its type. The layer joins the room's list only after its elements have been added.
bool ReadLayer(CRoom* room, ImageCursor& c, uint32_t at)
{
    if (!c.Check(at, kLayerRecordSize, "layer record"))
        return false;
    CLayer* layer = Layer_TakeLayer();
    layer->name = c.Text(at, "layer name");
    layer->id = c.S32(at + 4, "");
    const int32_t type = c.S32(at + 8, "");
    layer->depth = c.S32(at + 12, "");
    layer->x = c.F32(at + 16, "");
    layer->y = c.F32(at + 20, "");
    layer->hspeed = c.F32(at + 24, "");
    layer->vspeed = c.F32(at + 28, "");
    layer->visible = c.S32(at + 32, "") != 0;
    layer->effectApplied = layer->effectEnabled = c.S32(at + 36, "") != 0;
    const char* effectType = c.Text(at + 40, "layer effect type");
    const int32_t params = c.S32(at + 44, "");
    // The body starts after the effect parameters: with 2 of them it lies at 48 + 24 = 72 bytes
    // from the record. A negative count is taken as zero here, so that the unsigned sum does not
    // jump far ahead.
    const uint32_t data = at + kLayerRecordSize + static_cast<uint32_t>(params > 0 ? params : 0) * kEffectParamSize;
    if (params < 0 || params > 0xFFFF) {
        c.Check(0, 0, "layer effect parameter count");
    } else {
        if (effectType != nullptr)
            layer->effectInfo = ReadEffect(c, at, effectType, params);
        // An effect layer has no body of its own; its effect is marked as not limited to a single
        // layer.
        if (type == LAYER_RECORD_EFFECT && layer->effectInfo != nullptr)
            layer->effectInfo->affectsSingleLayer = 0;
        switch (type) {
        case LAYER_RECORD_BACKGROUND: ReadBackground(room, layer, c, data); break;
        case LAYER_RECORD_INSTANCES: ReadInstances(room, layer, c, data); break;
        case LAYER_RECORD_ASSETS: ReadAssets(room, layer, c, data); break;
        case LAYER_RECORD_TILES: ReadTiles(room, layer, c, data); break;
        default: break;
        }
    }
    // Runs even when a body reader stopped on damage, so the layer taken above is always held by
    // the room when false is returned.
    Layer_InsertByDepth(room, layer);
    // Reports the id read from the image, so that the record of the highest layer id covers it.
    Layer_SetMaxRoomLayerId(layer->id);
    return c.Ok();
}

// Copies all fields, the id included, then clears the list links and the layer. Those still point
// into the source room's lists and would tie the two rooms together. The source must really be a
// T, which the switch on its type ensures.
template <typename T>
T* CopyInto(const CLayerElement* source, T* copy)
{
    *copy = *static_cast<const T*>(source);
    copy->prepared = false;
    copy->layer = nullptr;
    copy->next = nullptr;
    copy->prev = nullptr;
    return copy;
}

// Returns an unattached copy, or null for a type it does not know or a background without
// settings; the caller skips null.
CLayerElement* CopyElement(const CLayerElement* source)
{
    switch (source->type) {
    case LAYER_ELEMENT_BACKGROUND: {
        const auto* from = static_cast<const CLayerBackgroundElement*>(source);
        if (from->settings == nullptr)
            return nullptr;
        CLayerBackgroundElement* copy = CopyInto(source, Layer_NewBackgroundElement());
        // Replaces the pointer that CopyInto took over, so that each element has settings of its
        // own.
        copy->settings = new LayerBackgroundSettings(*from->settings);
        return copy;
    }
    case LAYER_ELEMENT_INSTANCE: {
        // Only the two ids are carried over; the other fields stay as the pool gives them.
        CLayerInstanceElement* copy = Layer_NewInstanceElement();
        copy->id = source->id;
        copy->instanceId = static_cast<const CLayerInstanceElement*>(source)->instanceId;
        return copy;
    }
    case LAYER_ELEMENT_SPRITE: {
        CLayerSpriteElement* copy = CopyInto(source, Layer_NewSpriteElement());
        // Restarts the head at the copied image index and running forwards, whatever the source
        // had reached.
        copy->sequenceHeadPosition = copy->imageIndex;
        copy->sequenceHeadDirection = 1.0f;
        return copy;
    }
    case LAYER_ELEMENT_TILEMAP: {
        CLayerTilemapElement* copy = CopyInto(source, Layer_NewTilemapElement());
        copy->tileMask = 0x7FFFFFFFu;
        const auto* from = static_cast<const CLayerTilemapElement*>(source);
        const size_t bytes = static_cast<size_t>(from->width) * static_cast<size_t>(from->height) * 4;
        // The copied pointer still names the source's tiles. It is cleared first, so an empty map
        // neither shares nor owns them; otherwise the cells are duplicated and the copy marked as
        // owner, leaving the source untouched when the copy's tiles change.
        copy->tiles = nullptr;
        copy->ownsTiles = false;
        if (from->tiles != nullptr && bytes != 0) {
            copy->tiles = static_cast<uint32_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
            std::memcpy(copy->tiles, from->tiles, bytes);
            copy->ownsTiles = true;
        }
        return copy;
    }
    case LAYER_ELEMENT_PARTICLE_SYSTEM: return CopyInto(source, Layer_NewParticleSystemElement());
    case LAYER_ELEMENT_TILE: return CopyInto(source, Layer_NewTileElement());
    case LAYER_ELEMENT_SEQUENCE: {
        CLayerSequenceElement* copy = CopyInto(source, Layer_NewSequenceElement());
        copy->changeFlags = 0;
        return copy;
    }
    default: return nullptr;
    }
}

} // namespace

// A room without a layer list succeeds with nothing added. After the count come 32-bit offsets, so
// layer 2 is found through list offset + 4 + 8. On damage the layers read so far remain in the
// room.
bool Room_ReadLayers(CRoom* room, ImageCursor& cursor, uint32_t listOffset)
{
    if (room == nullptr || listOffset == 0)
        return true;
    Layer_InitPools();
    const int32_t count = cursor.ListCount(listOffset, "layer list");
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadLayer(room, cursor, cursor.U32(listOffset + 4 + static_cast<uint32_t>(i) * 4, "layer offset")))
            return false;
    }
    return cursor.Ok();
}

// Destination must be a different room from source, since its own layers are freed before the
// source's are walked.
void Layer_CopyRoomLayers(CRoom* destination, const CRoom* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    Layer_FreeRoomLayers(destination);
    destination->m_layerMap.Init();
    destination->m_elementMap.Init();
    destination->m_instanceElementMap.Init();
    for (const CLayer* from = source->m_layers.head; from != nullptr; from = from->next) {
        CLayer* layer = Layer_TakeLayer();
        layer->id = from->id;
        layer->depth = from->depth;
        layer->x = from->x;
        layer->y = from->y;
        layer->hspeed = from->hspeed;
        layer->vspeed = from->vspeed;
        layer->visible = from->visible;
        layer->SetBeginScript(&from->beginScript);
        layer->SetEndScript(&from->endScript);
        if (layer->HasBeginScript() || layer->HasEndScript())
            Layer_EnsureScriptInstance();
        layer->effectApplied = from->effectApplied;
        layer->effectEnabled = from->effectEnabled;
        layer->shader = from->shader;
        Layer_SetEffect(layer, &from->effect);
        // Tests the copy's effect, so it has to follow Layer_SetEffect.
        if (EffectsManager::IsEffectInstance(&layer->effect))
            destination->AddEffectLayer(layer->id);
        if (from->effectInfo != nullptr)
            layer->effectInfo = new LayerEffectInfo(*from->effectInfo);
        // An owned name is duplicated with its terminator, as each layer releases its own; any
        // other name is shared by pointer.
        if (from->name != nullptr && from->ownsName) {
            const size_t length = std::strlen(from->name) + 1;
            auto* name = static_cast<char*>(MemoryManager::Alloc(length, __FILE__, __LINE__, false));
            std::memcpy(name, from->name, length);
            layer->name = name;
            layer->ownsName = true;
        } else {
            layer->name = from->name;
        }
        for (const CLayerElement* e = from->elements.head; e != nullptr; e = e->next) {
            if (CLayerElement* copy = CopyElement(e))
                destination->AddElementToLayer(layer, copy, false);
        }
        // Appending keeps the source's order, so no sorting by depth is needed.
        destination->m_layers.Append(layer);
        destination->m_layerMap.Insert(layer->id, layer);
    }
}
