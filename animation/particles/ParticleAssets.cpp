/*
 * Reads particle emitter and system records from chunks of the game data into two lists, hands out
 * entries by index, and builds live systems from them. Emitters must be loaded before systems,
 * because a system's emitter indices are checked against the emitter list as it is read. Each
 * emitter record also yields one particle type, created at load time, which the live emitters made
 * from it share. Pointers to entries should not be kept across a load or ParticleAssets_FreeAll.
 */
#include "animation/particles/ParticleAssets.h"

#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleTypes.h"
#include "animation/particles/ParticleUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The last field FillType reads is at 0xB8 and 4 bytes long, so it ends at 0xBC = 188. A field
// added past it needs a larger size here, since Record does not check bounds.
constexpr uint32_t kEmitterRecordSize = 188;
constexpr uint32_t kSystemHeaderSize = 20;
// Both chunks start with a word the reader skips, a record count and the
// file offsets of the records.
constexpr uint32_t kCountAt = 4;
constexpr uint32_t kOffsetsAt = 8;
// The three-colour mode: asset types run through their three colours.
constexpr int32_t kAssetColourMode = PART_COLOUR_THREE;

std::vector<ParticleAssetEmitter> s_emitters;
std::vector<ParticleAssetSystem> s_systems;

// Fields of a record that lies in the image.
class Record
{
public:
    // The offset counts from the start of the image, not of the chunk. Nothing here checks the
    // range; OpenRecord::Open has to succeed first.
    Record(const ChunkReader& chunk, uint32_t offset) : m_at(chunk.Image().base + offset) {}

    uint32_t U32(uint32_t field) const { return GameData_ReadU32(m_at + field); }
    int32_t S32(uint32_t field) const { return static_cast<int32_t>(U32(field)); }
    bool Flag(uint32_t field) const { return U32(field) != 0; }
    float F32(uint32_t field) const
    {
        float value;
        // Copies the bytes, since m_at + field need not be aligned for a float.
        std::memcpy(&value, m_at + field, sizeof value);
        return value;
    }
    // A float field cut to a whole number.
    int32_t Whole(uint32_t field) const
    {
        const float value = F32(field);
        // The largest float below 2^31; casting 2^31 itself to int32_t would be undefined. NaN
        // would pass through clamp, so it is tested first. 7.9 gives 7 and -2.7 gives -2.
        constexpr float kMax = 2147483520.0f;
        return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp(value, -kMax, kMax));
    }

private:
    const uint8_t* m_at;
};

struct RecordName
{
    char text[48];
};

RecordName Named(const char* kind, uint32_t index)
{
    RecordName name;
    std::snprintf(name.text, sizeof name.text, "%s record %u", kind, index);
    return name;
}

// The count and the offset table of either chunk; a chunk that ends before
// its count holds no records.
bool ReadHeader(const ChunkReader& chunk, uint32_t& count)
{
    count = 0;
    if (!chunk.Has(kCountAt, 4))
        return true;
    // Checking the whole offset table here lets RecordOffset ignore the result of its own read.
    return chunk.U32(kCountAt, count, "record count") && chunk.Table(kOffsetsAt, count, 4, "record offsets");
}

uint32_t RecordOffset(const ChunkReader& chunk, uint32_t index)
{
    uint32_t offset = 0;
    // Index 2 has its offset at 8 + 4 * 2 = 16 in the chunk.
    chunk.U32(kOffsetsAt + 4 * index, offset, "record offset");
    return offset;
}

void FillType(CParticleType& t, const Record& r)
{
    t.sprite = r.S32(0x28);
    t.shape = r.S32(0x2C);
    t.frame = r.Whole(0x30);
    t.animate = r.Flag(0x34);
    t.stretch = r.Flag(0x38);
    t.random = r.Flag(0x3C);
    t.colourMode = kAssetColourMode;
    for (uint32_t i = 0; i < 3; ++i) {
        // Colours as 0xAABBGGRR: the alpha byte gives the alpha.
        t.colour[i] = r.U32(0x40 + 4 * i);
        // A top byte of 0x80 gives 128 / 255, about 0.5. The byte also stays in colour[i].
        t.alpha[i] = static_cast<float>(t.colour[i] >> 24) / 255.0f;
    }
    t.additive = r.Flag(0x4C);
    t.lifeMin = r.Whole(0x50);
    t.lifeMax = r.Whole(0x54);
    t.xscale = r.F32(0x58);
    t.yscale = r.F32(0x5C);
    t.sizeMin = r.F32(0x60);
    t.sizeMax = r.F32(0x64);
    t.sizeIncr = r.F32(0x68);
    t.sizeWiggle = r.F32(0x6C);
    t.speedMin = r.F32(0x70);
    t.speedMax = r.F32(0x74);
    t.speedIncr = r.F32(0x78);
    t.speedWiggle = r.F32(0x7C);
    t.gravAmount = r.F32(0x80);
    t.gravDir = r.F32(0x84);
    t.dirMin = r.F32(0x88);
    t.dirMax = r.F32(0x8C);
    t.dirIncr = r.F32(0x90);
    t.dirWiggle = r.F32(0x94);
    t.angMin = r.F32(0x98);
    t.angMax = r.F32(0x9C);
    t.angIncr = r.F32(0xA0);
    t.angWiggle = r.F32(0xA4);
    t.angRelative = r.Flag(0xA8);
    t.deathType = r.S32(0xAC);
    t.deathNumber = r.S32(0xB0);
    t.stepType = r.S32(0xB4);
    t.stepNumber = r.S32(0xB8);
}

void FillEmitter(ParticleAssetEmitter& e, const Record& r)
{
    e.mode = r.S32(0x04);
    e.number = r.S32(0x08);
    e.distribution = r.S32(0x0C);
    e.shape = r.S32(0x10);
    // Centre and size become edges: x = 10 and w = 4 give xmin 8 and xmax 12.
    const float x = r.F32(0x14), y = r.F32(0x18), w = r.F32(0x1C), h = r.F32(0x20);
    e.xmin = x - w / 2.0f;
    e.xmax = x + w / 2.0f;
    e.ymin = y - h / 2.0f;
    e.ymax = y + h / 2.0f;
}

// A record of at least `size` bytes in the file, with its name; false (and
// damage naming the record) when it is not.
struct OpenRecord
{
    RecordName what;
    uint32_t offset = 0;
    const char* name = nullptr;

    bool Open(const ChunkReader& chunk, const char* kind, uint32_t index, uint32_t size)
    {
        what = Named(kind, index);
        offset = RecordOffset(chunk, index);
        // The size check comes first, so the record's first word, the file offset of its name, is
        // read only once it is known to lie in the file.
        return chunk.ImageRecord(offset, size, what.text) &&
               chunk.StringAtImageOffset(chunk.Image().ReadU32(offset), name, what.text, true);
    }
    std::string Name() const { return name != nullptr ? name : ""; }
};

bool ReadEmitter(const ChunkReader& chunk, uint32_t index, ParticleAssetEmitter& e)
{
    OpenRecord open;
    if (!open.Open(chunk, "emitter", index, kEmitterRecordSize))
        return false;
    const Record record(chunk, open.offset);
    e.name = open.Name();
    FillEmitter(e, record);
    // Created only after the record has opened, so a damaged one leaves no type behind. The
    // emitter's and the type's fields come from the same record.
    e.type = ParticleType_Create();
    FillType(*ParticleType_Get(e.type), record);
    return true;
}

bool ReadSystem(const ChunkReader& chunk, uint32_t index, ParticleAssetSystem& s)
{
    OpenRecord open;
    if (!open.Open(chunk, "system", index, kSystemHeaderSize))
        return false;
    const Record record(chunk, open.offset);
    const int32_t count = record.S32(16);
    // The sum is made in 64 bits so that a large offset cannot wrap. With a count of 3 the list is
    // 12 bytes from offset + 20. The test precedes resize, so a count that runs past the file
    // never sets the allocation size.
    const uint64_t listAt = open.offset + uint64_t{kSystemHeaderSize};
    if (count < 0 || !chunk.Image().Contains(listAt, uint64_t{4} * static_cast<uint32_t>(count))) {
        GameData_ReportDamage(chunk.Tag(), "%s: its %d emitters run past the file", open.what.text, count);
        return false;
    }
    s.name = open.Name();
    s.xorigin = record.S32(4);
    s.yorigin = record.S32(8);
    s.drawOrder = record.S32(12);
    s.emitters.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t emitter = record.S32(kSystemHeaderSize + 4 * static_cast<uint32_t>(i));
        // Looks in the emitter list, hence the load order; a system that passes has only indices
        // that resolve at this point.
        if (ParticleAsset_Emitter(emitter) == nullptr) {
            GameData_ReportDamage(chunk.Tag(), "%s (\"%s\"): emitter %d has no PSEM record", open.what.text,
                                  s.name.c_str(), emitter);
            return false;
        }
        s.emitters[static_cast<size_t>(i)] = emitter;
    }
    return true;
}
} // namespace

bool ParticleEmitter_LoadAssets(const ChunkReader& chunk)
{
    s_emitters.clear();
    uint32_t count = 0;
    if (!ReadHeader(chunk, count))
        return false;
    s_emitters.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // A failure stops the load; the entries after it keep their default contents.
        if (!ReadEmitter(chunk, i, s_emitters[i]))
            return false;
    }
    return true;
}

bool ParticleSystem_LoadAssets(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!ReadHeader(chunk, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        ParticleAssetSystem system;
        // Systems are added behind those already loaded: with 3 in the list the next gets index 3,
        // equal to its position. One that fails to read is not added.
        system.index = static_cast<int32_t>(s_systems.size());
        if (!ReadSystem(chunk, i, system))
            return false;
        s_systems.push_back(std::move(system));
    }
    return true;
}

const ParticleAssetEmitter* ParticleAsset_Emitter(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_emitters.size() ? &s_emitters[static_cast<size_t>(index)]
                                                                           : nullptr;
}

const ParticleAssetSystem* ParticleAsset_System(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_systems.size() ? &s_systems[static_cast<size_t>(index)]
                                                                          : nullptr;
}

int32_t ParticleAsset_SystemCount()
{
    return static_cast<int32_t>(s_systems.size());
}

int32_t ParticleSystem_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    // Names match exactly, case included; of equal names the first loaded wins.
    for (const ParticleAssetSystem& s : s_systems)
        if (s.name == name)
            return s.index;
    return -1;
}

void ParticleAssets_FreeAll()
{
    s_emitters.clear();
    // clear keeps the capacity; shrink_to_fit asks for it to be given back.
    s_emitters.shrink_to_fit();
    s_systems.clear();
    s_systems.shrink_to_fit();
}

int32_t ParticleSystem_CreateFromAsset(int32_t asset, int32_t layerId, bool persistent,
                                       CLayerParticleSystemElement* element)
{
    const ParticleAssetSystem* a = ParticleAsset_System(asset);
    if (a == nullptr)
        return -1;
    const int32_t system = ParticleSystem_CreateOnElement(layerId, persistent, element);
    if (system < 0)
        return -1;
    // Walks the list backwards, so the emitter listed last is created first.
    for (auto it = a->emitters.rbegin(); it != a->emitters.rend(); ++it) {
        const ParticleAssetEmitter* source = ParticleAsset_Emitter(*it);
        if (source == nullptr)
            continue;
        const ParticleAssetEmitter& from = *source;
        const int32_t id = ParticleEmitter_Create(system);
        CParticleEmitter& e = *ParticleEmitter_Get(system, id);
        e.name = from.name.c_str();
        e.mode = from.mode;
        e.number = from.number;
        e.distribution = from.distribution;
        e.shape = from.shape;
        e.xmin = from.xmin;
        e.xmax = from.xmax;
        e.ymin = from.ymin;
        e.ymax = from.ymax;
        e.type = from.type;
        // Burst and Stream get no region or shape as arguments, so those fields are set
        // beforehand. Any mode other than PART_EMITTER_STREAM goes to Burst.
        if (from.mode != PART_EMITTER_STREAM)
            ParticleEmitter_Burst(system, id, from.type, from.number);
        else
            ParticleEmitter_Stream(system, id, from.type, from.number);
    }
    return system;
}
