// Particle assets read from PSEM and PSYS chunks and the live systems made
// from them.
#include "tests/animation/ParticleAssetFile.h"
#include "tests/animation/ParticleFixture.h"

#include <functional>
#include <optional>
#include <string>

using namespace gamedata;

namespace
{
// Tests describe emitters and systems, have Load write them as PSEM and PSYS chunks and read them
// back, then compare the asset tables with hand-worked values. Some go on to make a live system
// from an asset and check that too. An emitter's position in the vector is the index by which a
// system's list names it.
class ParticleAssets : public ParticleTest
{
protected:
    // Streaming emitters e0, e1, ... making 1, 2, ... particles a step.
    static std::vector<std::optional<ParticleEmitterDesc>> Emitters(int count)
    {
        std::vector<std::optional<ParticleEmitterDesc>> emitters;
        for (int i = 0; i < count; ++i) {
            ParticleEmitterDesc e;
            e.name = "e" + std::to_string(i);
            e.number = i + 1;
            emitters.push_back(e);
        }
        return emitters;
    }

    // Writes both chunks even when a list is empty. An emitter left as an empty optional becomes a
    // zero offset in the PSEM chunk. On false the reason is in file.Damage(), which the callers
    // print.
    bool Load(const std::vector<std::optional<ParticleEmitterDesc>>& emitters,
              const std::vector<std::optional<ParticleSystemDesc>>& systems)
    {
        GameDataWriter w;
        WriteParticleEmitters(w, emitters);
        WriteParticleSystems(w, systems);
        return file.Load(w);
    }

    // A member rather than a local of Load, because tests read Damage() after Load has returned.
    ParticleAssetFile file;
};

TEST_F(ParticleAssets, ColoursWithAlphaBytesGiveAlphasOverTheLife)
{
    auto emitters = Emitters(1);
    // The top byte is the alpha and the low byte is red, so the three alphas are 255, 128 and 0
    // over an unchanging red.
    emitters[0]->colours = {0xFF0000FFu, 0x800000FFu, 0x000000FFu};
    // Equal ends fix the life at 10 steps, so the five updates below land exactly on half life,
    // where the middle alpha applies.
    emitters[0]->lifeMin = emitters[0]->lifeMax = 10.0f;
    ASSERT_TRUE(Load(emitters, {})) << file.Damage();
    const int32_t typeId = ParticleAsset_Emitter(0)->type;
    const CParticleType& t = *ParticleType_Get(typeId);
    EXPECT_EQ(t.colourMode, PART_COLOUR_THREE);
    // The stored colour keeps its alpha byte as well, which is why the particle's colour is masked
    // to 24 bits further down.
    EXPECT_EQ(t.colour[0], 0xFF0000FFu);
    EXPECT_EQ(t.alpha[0], 1.0f);
    EXPECT_EQ(t.alpha[1], 128.0f / 255.0f);
    EXPECT_EQ(t.alpha[2], 0.0f);

    const int32_t system = NewSystem();
    Particle_Create(system, 0, 0, typeId, 1);
    EXPECT_EQ(Particles(system).front().alpha, 1.0f);
    for (int i = 0; i < 5; ++i)
        ParticleSystem_Update(system);
    // Fetched again after the updates, since a reference into the vector may not outlive a change
    // to the list.
    const CParticle& p = Particles(system).front();
    EXPECT_FLOAT_EQ(p.alpha, 128.0f / 255.0f);
    EXPECT_EQ(p.colour & 0xFFFFFF, 0x0000FFu); // red all its life
}

TEST_F(ParticleAssets, RegionIsGivenByItsCentreAndSize)
{
    auto emitters = Emitters(1);
    // The loader turns centre and size into edges: 100 - 20 / 2 = 90 and 100 + 20 / 2 = 110
    // across, 50 - 5 = 45 and 50 + 5 = 55 down.
    emitters[0]->x = 100.0f;
    emitters[0]->y = 50.0f;
    emitters[0]->width = 20.0f;
    emitters[0]->height = 10.0f;
    emitters[0]->regionShape = PART_REGION_DIAMOND;
    emitters[0]->distribution = PART_DISTRIBUTION_GAUSSIAN;
    ASSERT_TRUE(Load(emitters, {ParticleSystemDesc{"one", 0, 0, 0, {0}}})) << file.Damage();
    const ParticleAssetEmitter& a = *ParticleAsset_Emitter(0);
    EXPECT_EQ(a.xmin, 90.0f);
    EXPECT_EQ(a.xmax, 110.0f);
    EXPECT_EQ(a.ymin, 45.0f);
    EXPECT_EQ(a.ymax, 55.0f);
    // The live emitter must carry the same edges, shape and distribution as the asset, so both
    // stages of the copying are checked.
    const int32_t system = ParticleSystem_CreateFromAsset(0, -1, true, nullptr);
    const CParticleEmitter& e = *ParticleEmitter_Get(system, 0);
    EXPECT_EQ(e.xmin, 90.0f);
    EXPECT_EQ(e.ymax, 55.0f);
    EXPECT_EQ(e.shape, PART_REGION_DIAMOND);
    EXPECT_EQ(e.distribution, PART_DISTRIBUTION_GAUSSIAN);
}

TEST_F(ParticleAssets, LiveSystemMakesTheListedEmittersLastFirst)
{
    // Eight emitters make the listed indices 3 and 7 valid and different from the live slots 0 and
    // 1, so a mix-up of slot and index would show.
    ASSERT_TRUE(Load(Emitters(8), {ParticleSystemDesc{"pair", 4, 5, 1, {3, 7}}})) << file.Damage();
    const ParticleAssetSystem& asset = *ParticleAsset_System(0);
    EXPECT_EQ(asset.name, "pair");
    EXPECT_EQ(asset.xorigin, 4);
    EXPECT_EQ(asset.drawOrder, 1);
    const int32_t system = ParticleSystem_CreateFromAsset(0, -1, true, nullptr);
    ASSERT_GE(system, 0);
    const CParticleSystem& s = *ParticleSystem_Get(system);
    ASSERT_EQ(s.emitters.size(), 2u);
    // The list {3, 7} is walked from its end: e7 takes slot 0 and e3 takes slot 1.
    EXPECT_STREQ(s.emitters[0].name, "e7");
    EXPECT_EQ(s.emitters[0].type, ParticleAsset_Emitter(7)->type);
    EXPECT_STREQ(s.emitters[1].name, "e3");
    // Emitters() gives e3 the number 3 + 1 = 4.
    EXPECT_EQ(s.emitters[1].number, 4);
    // The lookup by name is case sensitive and gives -1 when nothing matches.
    EXPECT_EQ(ParticleSystem_Find("pair"), 0);
    EXPECT_EQ(ParticleSystem_Find("Pair"), -1);
}

TEST_F(ParticleAssets, LivesAreCutToWholeSteps)
{
    auto emitters = Emitters(1);
    // The fractions are dropped, not rounded: 10.9 gives 10 and 2.7 gives 2, where rounding would
    // give 11 and 3.
    emitters[0]->lifeMin = 10.9f;
    emitters[0]->lifeMax = 20.2f;
    emitters[0]->frame = 2.7f;
    ASSERT_TRUE(Load(emitters, {})) << file.Damage();
    const CParticleType& t = *ParticleType_Get(ParticleAsset_Emitter(0)->type);
    EXPECT_EQ(t.lifeMin, 10);
    EXPECT_EQ(t.lifeMax, 20);
    EXPECT_EQ(t.frame, 2);
}

TEST_F(ParticleAssets, BurstEmittersBurstOnceAndStreamsEveryUpdate)
{
    auto emitters = Emitters(2);
    emitters[0]->mode = PART_EMITTER_BURST;
    emitters[0]->number = 5;
    emitters[1]->mode = PART_EMITTER_STREAM;
    emitters[1]->number = 2;
    ASSERT_TRUE(Load(emitters, {ParticleSystemDesc{"burst", 0, 0, 0, {0}}, ParticleSystemDesc{"stream", 0, 0, 0, {1}}}))
        << file.Damage();
    const int32_t burst = ParticleSystem_CreateFromAsset(0, -1, true, nullptr);
    const int32_t stream = ParticleSystem_CreateFromAsset(1, -1, true, nullptr);
    // A burst emitter fires while the system is being made, so its 5 particles exist before any
    // update; a stream waits for the first update.
    EXPECT_EQ(ParticleSystem_ParticleCount(burst), 5);
    EXPECT_EQ(ParticleSystem_ParticleCount(stream), 0);
    for (int i = 0; i < 3; ++i)
        ParticleSystem_UpdateAll();
    EXPECT_EQ(ParticleSystem_ParticleCount(burst), 5);
    // Three updates of 2 particles give 6, while the burst stays at 5.
    EXPECT_EQ(ParticleSystem_ParticleCount(stream), 6);
}

TEST_F(ParticleAssets, MalformedRecordsAreRefusedNamingTheRecord)
{
    // One malformed file: write fills the chunks and message is a piece of text that Damage() must
    // contain.
    struct Case
    {
        const char* name;
        std::function<void(GameDataWriter&)> write;
        const char* message;
    };
    const Case cases[] = {
        {"zero emitter offset",
         [](GameDataWriter& w) {
             auto emitters = Emitters(2);
             emitters[1].reset();
             WriteParticleEmitters(w, emitters);
         },
         "emitter record 1"},
        {"emitter without a record",
         [](GameDataWriter& w) {
             WriteParticleEmitters(w, Emitters(2));
             WriteParticleSystems(w, {ParticleSystemDesc{"fire", 0, 0, 0, {1, 9}}});
         },
         "system record 0 (\"fire\"): emitter 9 has no PSEM record"},
        {"negative emitter index",
         [](GameDataWriter& w) {
             WriteParticleEmitters(w, Emitters(1));
             // The bad index sits in the second system, so the message has to name record 1 rather
             // than the first record it meets.
             WriteParticleSystems(w, {ParticleSystemDesc{"a", 0, 0, 0, {0}}, ParticleSystemDesc{"b", 0, 0, 0, {-1}}});
         },
         "system record 1 (\"b\"): emitter -1 has no PSEM record"},
        {"record count past the chunk", [](GameDataWriter& w) { w.AddChunk("PSEM").U32(1).U32(1000); },
         "record offsets: 1000 entries"},
        {"emitter count past the file",
         [](GameDataWriter& w) {
             ChunkBuilder& c = w.AddChunk("PSYS");
             c.U32(1).U32(1);
             // The record's place is not known yet, so a zero holds the offset's slot and is
             // patched once the position after it is reached.
             const uint32_t table = c.Position();
             c.U32(0);
             c.ChunkOffsetAt(table, c, c.Position());
             // The last word is the emitter count, and no emitter indices follow it.
             c.U32(0).S32(0).S32(0).S32(0).S32(1000000);
         },
         "system record 0: its 1000000 emitters run past the file"},
    };
    for (const Case& c : cases) {
        // One fixture instance runs the whole table, so the particle tables are emptied between
        // cases.
        Particle_Reset();
        GameDataWriter w;
        c.write(w);
        EXPECT_FALSE(file.Load(w)) << c.name;
        EXPECT_NE(file.Damage().find(c.message), std::string::npos) << c.name << ": " << file.Damage();
    }
}

TEST_F(ParticleAssets, ChunkWithoutACountHoldsNoRecords)
{
    GameDataWriter w;
    // Both chunks stop after their first word, before any count. That is a valid file with zero
    // records, not a damaged one.
    w.AddChunk("PSEM").U32(1);
    w.AddChunk("PSYS").U32(1);
    EXPECT_TRUE(file.Load(w)) << file.Damage();
    EXPECT_EQ(ParticleAsset_Emitter(0), nullptr);
    EXPECT_EQ(ParticleAsset_SystemCount(), 0);
}

TEST_F(ParticleAssets, MissingAssetMakesNoSystem)
{
    ASSERT_TRUE(Load(Emitters(1), {ParticleSystemDesc{"one", 0, 0, 0, {0}}})) << file.Damage();
    // With one system in the file, index 1 is the first past the end.
    EXPECT_EQ(ParticleSystem_CreateFromAsset(1, -1, true, nullptr), -1);
    EXPECT_EQ(ParticleSystem_CreateFromAsset(-1, -1, true, nullptr), -1);
    // Asset 0 exists, so this -1 comes from layer mode being off. The fixture puts the mode back.
    g_fFormat2 = false;
    EXPECT_EQ(ParticleSystem_CreateFromAsset(0, -1, true, nullptr), -1);
}
} // namespace
