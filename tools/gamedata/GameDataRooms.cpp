/*
 * Writes backgrounds and rooms as chunks in which pointers come before the data they point at.
 * Slot reserves a zero word and PointHere later patches it with the current position, so the order
 * of these calls fixes the layout. WriteList does the same for a whole list. WriteRooms fills the
 * room table and hands present rooms to WriteRoom, which goes down through WriteLayer to
 * WriteAssetsData, all appending to the same ChunkBuilder. An empty optional leaves its table
 * entry at 0, so later indices don't shift.
 */
#include "tools/gamedata/GameDataRooms.h"

namespace gamedata {

namespace {

// A placeholder u32 at the current position, patched later to point at
// wherever the chunk continues.
uint32_t Slot(ChunkBuilder& c)
{
    const uint32_t at = c.Position();
    c.U32(0);
    return at;
}

// Call it right before writing the target, since it takes whatever position the chunk has reached.
void PointHere(ChunkBuilder& c, uint32_t slot)
{
    c.ChunkOffsetAt(slot, c, c.Position());
}

// A pointer list whose entries are written by writeEntry, one after another
// right after the list.
template <typename T, typename F>
void WriteList(ChunkBuilder& c, const std::vector<T>& entries, F writeEntry)
{
    // With three entries and the count at position p, the table starts at p + 4 and the first
    // entry at p + 16. Entries may differ in length, since an offset is taken only when its entry
    // is about to be written.
    c.U32(static_cast<uint32_t>(entries.size()));
    const uint32_t table = c.Position();
    c.Zeros(entries.size() * 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        writeEntry(entries[i]);
    }
}

void WriteAssetsData(ChunkBuilder& c, const RoomLayerDesc& layer)
{
    const uint32_t tiles = Slot(c);
    const uint32_t sprites = Slot(c);
    // No PointHere follows for this slot, so it stays 0, but the word has to be there to keep the
    // particle system pointer in fourth place.
    Slot(c); // sequences
    const uint32_t particleSystems = Slot(c);
    PointHere(c, tiles);
    WriteList(c, layer.tiles, [&](const LayerTileDesc& t) {
        c.S32(t.x).S32(t.y).S32(t.background).S32(t.sourceX).S32(t.sourceY).S32(t.width).S32(t.height);
        c.S32(0).S32(0).F32(t.xscale).F32(t.yscale).U32(t.colour);
    });
    PointHere(c, sprites);
    WriteList(c, layer.sprites, [&](const LayerSpriteDesc& s) {
        c.StringOffset(s.name).S32(s.sprite).S32(s.x).S32(s.y).F32(s.xscale).F32(s.yscale);
        c.U32(s.colour).F32(s.imageSpeed).S32(0).F32(s.imageIndex).F32(s.angle);
    });
    PointHere(c, particleSystems);
    WriteList(c, layer.particleSystems, [&](const LayerParticleSystemDesc& p) {
        c.StringOffset(p.name).S32(p.asset).S32(p.x).S32(p.y).F32(p.xscale).F32(p.yscale);
        c.U32(p.colour).F32(p.angle);
    });
}

// Common fields come first, then the effect with its parameters inline, and last the data that the
// layer type selects. The parameters have a count but no pointer table, so a reader has to walk
// through them to reach the type's data.
void WriteLayer(ChunkBuilder& c, const RoomLayerDesc& layer)
{
    c.StringOffset(layer.name).S32(layer.id).S32(layer.type).S32(layer.depth);
    c.F32(layer.x).F32(layer.y).F32(layer.hspeed).F32(layer.vspeed);
    c.S32(layer.visible ? 1 : 0).S32(layer.effectEnabled ? 1 : 0);
    if (layer.effectType.has_value())
        c.StringOffset(*layer.effectType);
    else
        c.U32(0);
    c.U32(static_cast<uint32_t>(layer.effectParams.size()));
    for (const LayerEffectParamDesc& p : layer.effectParams) {
        c.S32(p.type).StringOffset(p.name);
        if (p.value.has_value())
            c.StringOffset(*p.value);
        else
            c.U32(0);
    }
    switch (layer.type) {
    case 1:
        c.S32(1).S32(0).S32(layer.backgroundSprite).S32(1).S32(1).S32(layer.backgroundStretch ? 1 : 0);
        c.U32(layer.backgroundColour).F32(0.0f).F32(1.0f).S32(0);
        break;
    case 2:
        c.U32(static_cast<uint32_t>(layer.instanceIds.size()));
        for (int32_t id : layer.instanceIds)
            c.S32(id);
        break;
    case 3: WriteAssetsData(c, layer); break;
    case 4:
        // No word count is written, so tileData has to hold tilemapWidth times tilemapHeight
        // words; a 5 by 1 map takes five.
        c.S32(layer.tileset).S32(layer.tilemapWidth).S32(layer.tilemapHeight);
        for (uint32_t word : layer.tileData)
            c.U32(word);
        break;
    default: break;
    }
}

void WriteRoom(ChunkBuilder& c, const RoomDesc& r)
{
    c.StringOffset(r.name);
    if (r.caption.has_value())
        c.StringOffset(*r.caption);
    else
        c.U32(0);
    c.S32(r.width).S32(r.height).S32(r.speed).S32(r.persistent ? 1 : 0).U32(r.colour).S32(r.showColour ? 1 : 0);
    c.S32(r.creationCode).U32(r.flags);
    // The slots have fixed places in the record, while their lists follow the last fixed field in
    // the order of the PointHere calls below.
    const uint32_t backgrounds = Slot(c);
    const uint32_t views = Slot(c);
    const uint32_t instances = Slot(c);
    const uint32_t tiles = Slot(c);
    c.S32(r.physics ? 1 : 0).Zeros(16);
    c.F32(r.gravityX).F32(r.gravityY).F32(r.pixelsToMetres);
    const uint32_t layers = Slot(c);
    const uint32_t sequences = Slot(c);

    PointHere(c, backgrounds);
    WriteList(c, r.backgrounds, [&](const RoomBackgroundDesc& b) {
        c.S32(b.visible).S32(b.foreground).S32(b.index).S32(b.x).S32(b.y).S32(b.htiled).S32(b.vtiled);
        c.S32(b.hspeed).S32(b.vspeed).S32(b.stretch);
    });
    PointHere(c, views);
    WriteList(c, r.views, [&](const RoomViewDesc& v) {
        c.S32(v.visible).S32(v.xview).S32(v.yview).S32(v.wview).S32(v.hview).S32(v.xport).S32(v.yport);
        c.S32(v.wport).S32(v.hport).S32(v.hborder).S32(v.vborder).S32(v.hspeed).S32(v.vspeed).S32(v.object);
    });
    PointHere(c, instances);
    WriteList(c, r.instances, [&](const RoomInstanceDesc& i) {
        c.S32(i.x).S32(i.y).S32(i.object).S32(i.id).S32(i.creationCode).F32(i.xscale).F32(i.yscale);
        c.F32(1.0f).S32(0).U32(i.colour).F32(0.0f).S32(-1);
    });
    // The room's own tile list is a bare zero count; tiles are written through the layers instead.
    PointHere(c, tiles);
    c.U32(0);
    PointHere(c, layers);
    WriteList(c, r.layers, [&](const RoomLayerDesc& layer) { WriteLayer(c, layer); });
    // The other lists are written even when empty; this one then leaves its slot at 0.
    if (!r.sequences.empty()) {
        PointHere(c, sequences);
        WriteList(c, r.sequences, [&](int32_t index) { c.S32(index); });
    }
}

} // namespace

ChunkBuilder& WriteBackgrounds(GameDataWriter& w, const std::vector<std::optional<BackgroundDesc>>& backgrounds,
                               const TexturePageEntries* entries)
{
    ChunkBuilder& c = w.AddChunk("BGND");
    c.U32(static_cast<uint32_t>(backgrounds.size()));
    const uint32_t table = c.Position();
    c.Zeros(backgrounds.size() * 4);
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        if (!backgrounds[i].has_value())
            continue;
        const BackgroundDesc& b = *backgrounds[i];
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        c.StringOffset(b.name).S32(b.transparent).S32(b.smooth).S32(b.preload);
        const uint32_t entry = Slot(c);
        c.S32(b.tilesetVersion).S32(b.tileWidth).S32(b.tileHeight).S32(b.tileHSeparator).S32(b.tileVSeparator);
        c.S32(b.tileColumns).S32(b.frameCount).S32(b.tileCount).U32(0).U64(static_cast<uint64_t>(b.frameLength));
        // No length precedes the frames, so the vector must match the tileCount and frameCount
        // written above.
        for (uint32_t frame : b.frames)
            c.U32(frame);
        // A TPAG entry wins over the chunk's own one. If entries is null, a pageEntry of 0 or more
        // falls through to the hasEntry test, and if that fails too the slot stays 0.
        if (b.pageEntry >= 0 && entries != nullptr) {
            c.ChunkOffsetAt(entry, *entries->chunk, entries->entryAt.at(static_cast<size_t>(b.pageEntry)));
        } else if (b.hasEntry) {
            PointHere(c, entry);
            // x, y, width, height, target x, y, width, height, bounding width, height, page
            c.U16(0).U16(0).U16(static_cast<uint16_t>(b.width)).U16(static_cast<uint16_t>(b.height));
            c.U16(0).U16(0).U16(static_cast<uint16_t>(b.width)).U16(static_cast<uint16_t>(b.height));
            c.U16(static_cast<uint16_t>(b.width)).U16(static_cast<uint16_t>(b.height)).U16(0);
            // The eleven fields above take 22 bytes, and this one makes it 24.
            c.U16(0); // keeps the next record 4-byte aligned
        }
    }
    return c;
}

ChunkBuilder& WriteRooms(GameDataWriter& w, const std::vector<std::optional<RoomDesc>>& rooms)
{
    ChunkBuilder& c = w.AddChunk("ROOM");
    c.U32(static_cast<uint32_t>(rooms.size()));
    const uint32_t table = c.Position();
    c.Zeros(rooms.size() * 4);
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (!rooms[i].has_value())
            continue;
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        WriteRoom(c, *rooms[i]);
    }
    return c;
}

} // namespace gamedata
