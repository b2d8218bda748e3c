/*
 * Writes particle emitters and particle systems as two separate chunks of the same shape: a
 * version word, an offset table, then the records. WriteRecords builds that frame for both and
 * takes the function that fills in one record. Systems refer to emitters by plain number, and
 * those numbers are written as given, with no check against the emitter list.
 */
#include "tools/gamedata/GameDataParticles.h"

#include "tools/gamedata/GameDataChunks.h"

namespace gamedata {

namespace {

constexpr uint32_t kVersion = 1;

void Name(ChunkBuilder& c, const std::optional<std::string>& name)
{
    if (name.has_value())
        c.StringOffset(*name);
    else
        c.U32(0);
}

// Appends 47 four-byte fields, 188 bytes, whatever the values. The fields carry no tags, so their
// order is the format and moving one shifts those behind it.
void WriteEmitter(ChunkBuilder& c, const ParticleEmitterDesc& e)
{
    Name(c, e.name);
    c.S32(e.mode).S32(e.number).S32(e.distribution).S32(e.regionShape);
    c.F32(e.x).F32(e.y).F32(e.width).F32(e.height).U32(0);
    c.S32(e.sprite).S32(e.shape).F32(e.frame).S32(e.animate).S32(e.stretch).S32(e.random);
    c.U32(e.colours[0]).U32(e.colours[1]).U32(e.colours[2]).S32(e.additive);
    c.F32(e.lifeMin).F32(e.lifeMax).F32(e.xscale).F32(e.yscale);
    c.F32(e.sizeMin).F32(e.sizeMax).F32(e.sizeIncr).F32(e.sizeWiggle);
    c.F32(e.speedMin).F32(e.speedMax).F32(e.speedIncr).F32(e.speedWiggle);
    c.F32(e.gravAmount).F32(e.gravDir);
    c.F32(e.dirMin).F32(e.dirMax).F32(e.dirIncr).F32(e.dirWiggle);
    c.F32(e.angMin).F32(e.angMax).F32(e.angIncr).F32(e.angWiggle).S32(e.angRelative);
    c.S32(e.deathType).S32(e.deathNumber).S32(e.stepType).S32(e.stepNumber);
}

// The emitter numbers follow their count directly, without an offset table: a system with two
// emitters takes 5 + 2 words, 28 bytes.
void WriteSystem(ChunkBuilder& c, const ParticleSystemDesc& s)
{
    Name(c, s.name);
    c.S32(s.xorigin).S32(s.yorigin).S32(s.drawOrder).U32(static_cast<uint32_t>(s.emitters.size()));
    for (int32_t emitter : s.emitters)
        c.S32(emitter);
}

// Desc is deduced from the record list, and Write is called with the builder and one present
// record.
template <typename Desc, typename Write>
ChunkBuilder& WriteRecords(GameDataWriter& w, std::string_view tag, const std::vector<std::optional<Desc>>& records,
                           Write write)
{
    ChunkBuilder& c = w.AddChunk(tag);
    c.U32(kVersion);
    const uint32_t table = OffsetTable(c, records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].has_value())
            continue;
        // The slot takes the current position, so this has to come before the record's first byte.
        PointHere(c, table, i);
        write(c, *records[i]);
    }
    return c;
}

} // namespace

ChunkBuilder& WriteParticleEmitters(GameDataWriter& w, const std::vector<std::optional<ParticleEmitterDesc>>& emitters)
{
    return WriteRecords(w, "PSEM", emitters, WriteEmitter);
}

ChunkBuilder& WriteParticleSystems(GameDataWriter& w, const std::vector<std::optional<ParticleSystemDesc>>& systems)
{
    return WriteRecords(w, "PSYS", systems, WriteSystem);
}

} // namespace gamedata
