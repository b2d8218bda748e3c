// Writes sample game data files into a folder: seeds for the game data
// loader fuzz target.
//   make_gamedata_seeds DIR
#include "runner/layerhooks/LayerHooks.h"
#include "tools/cli/ToolUsage.h"
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataFonts.h"
#include "tools/gamedata/GameDataPaths.h"
#include "tools/gamedata/GameDataParticles.h"
#include "tools/gamedata/GameDataSamples.h"
#include "tools/gamedata/GameDataSequences.h"
#include "tools/gamedata/GameDataShaders.h"
#include "tools/gamedata/GameDataSprites.h"

#include <cstdio>
#include <string>
#include <utility>

// Builds the samples in memory first and writes them in one loop at the end. The file names are
// fixed, so a second run on the same folder writes to the same paths.
int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 2,
                         "usage: make_gamedata_seeds DIR\n"
                         "Writes sample game data files into DIR, seeds for the game data loader fuzz target.\n",
                         exitCode))
        return exitCode;
    const std::string dir = argv[1];
    using namespace gamedata;

    // Starts from a sample game and adds further chunks to it, so this seed reaches lists that
    // hold present and missing entries side by side (std::nullopt).
    GameDataWriter extra = SampleGame();
    WriteFeatures(extra, {std::string("feature"), std::nullopt});
    // The first page carries four bytes as its data and the second carries none.
    WriteTexturePages(extra, {{0, 0, 2, 2, 0, {1, 2, 3, 4}}, {0, 0, 4, 4, 0, {}}});
    WriteCodeList(extra, "VREN", {0});
    extra.AddChunk("NINE").U32(0);
    WriteSounds(extra, {SoundDesc{"snd_tone", 101, "tone.wav", 0.5f, 0, 0}, std::nullopt,
                        SoundDesc{"snd_music", 100, std::nullopt, 1.0f, 0, 3}});
    WriteAudio(extra, {WaveTone(1000.0, 0.01, 0.5)});
    // Paths of both kinds, open and closed, one of length 0 and one unnamed.
    WritePaths(extra, {PathDesc{std::string("pth_line"), 0, false, 4, {{0, 0, 100}, {100, 0, 50}}},
                       PathDesc{std::string("pth_loop"), 1, true, 8, {{0, 0, 100}, {64, 0, 100}, {64, 64, 100}}},
                       std::nullopt, PathDesc{std::string("pth_still"), 0, true, 4, {{5, 5, 100}, {5, 5, 100}}},
                       PathDesc{std::nullopt, 1, false, 0, {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}}}});
    ParticleEmitterDesc stream;
    stream.name = "pe_stream";
    stream.number = 2;
    ParticleEmitterDesc burst = stream;
    // Copied once the name and number are set, so burst shares the number 2 and differs in the
    // fields set below; a later change to stream would not reach it.
    burst.name = "pe_burst";
    burst.mode = 1;
    burst.deathNumber = -3;
    WriteParticleEmitters(extra, {stream, burst});
    // The emitters were written as stream, then burst, so the list {1, 0} runs against that order.
    WriteParticleSystems(extra, {ParticleSystemDesc{"ps_seed", 4, 5, 0, {1, 0}}});

    // Texture pages of both kinds with entries, groups, embedded images and
    // shaders (a usable one, a lone stage and one without stages).
    GameDataWriter graphics;
    WriteTextureGroups(graphics, {TextureGroupDesc{std::string("Default"), std::nullopt, std::nullopt, 0, {0}, {}, {}, {}},
                                  TextureGroupDesc{std::string("level"), std::string("pages"), std::string(".png"), 2,
                                                   {1}, {0}, {}, {}}});
    WriteTexturePages(graphics, {TexturePageFromPixels(std::vector<uint8_t>(16, 0xFF), 2, 2), {0, 0, 4, 4, 0, {}}});
    // The result is passed to the embedded images, sprites and fonts, so the entries have to be
    // written before them. Index 1 is left without an entry, which is why the sprite frames below
    // are 0 and 2.
    const TexturePageEntries entries =
        WriteTexturePageEntries(graphics, {TexturePageEntryDesc{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0}, std::nullopt,
                                           TexturePageEntryDesc{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 1}});
    WriteEmbeddedImages(graphics, entries, {{"__zq_fallbacktexture", 0}});
    SpriteDesc plain;
    plain.name = "spr_plain";
    plain.width = plain.height = 2;
    plain.collisionKind = 1;
    plain.frames = {0, 2};
    // One mask per frame, two bytes each for a sprite 2 high: 0xC0 has its top two bits set, 0x80
    // and 0x40 one bit each.
    plain.masks = {{0xC0, 0xC0}, {0x80, 0x40}};
    SpriteDesc nineSlice = plain;
    nineSlice.name = "spr_nineslice";
    nineSlice.extended = true;
    // Cuts the two copied masks to one while both frames stay, so this sprite has fewer masks than
    // frames.
    nineSlice.masks.resize(1);
    nineSlice.nineSlice = std::array<int32_t, 10>{1, 1, 1, 1, 1, 0, 1, 2, 3, 4};
    // Copied from plain, not from nineSlice, so it keeps both masks and has no nine-slice numbers.
    SpriteDesc skeleton = plain;
    skeleton.name = "spr_skeleton";
    skeleton.extended = true;
    skeleton.kind = 2;
    skeleton.skeletonBlob = {2, 0, 0, 0};
    WriteSprites(graphics, entries, {plain, std::nullopt, nineSlice, skeleton});
    FontDesc font;
    font.name = "fnt_seed";
    font.faceName = "Seed Face";
    font.entry = 0;
    font.ascender = 2;
    // The 0x8001 in the second pair of V is 32769, just above the largest signed 16-bit number.
    font.glyphs = {FontGlyphDesc{'A', 0, 0, 1, 2, 2, 0, {}}, FontGlyphDesc{'V', 1, 0, 1, 2, 2, 0, {{'A', -1}, {0x8001, 1}}},
                   FontGlyphDesc{0x25AF, 0, 0, 2, 2, 3, 0, {}}};
    FontDesc distanceField = font;
    distanceField.name = "fnt_sdf";
    distanceField.sdfSpread = 4;
    WriteFonts(graphics, entries, {font, std::nullopt, distanceField});
    // Only the error text is set. The stage goes in as the second of the shader "lone", whose
    // first stage is missing.
    ShaderStageDesc lone;
    lone.errorText = "error";
    WriteShaders(graphics, {FlashShader(), std::nullopt, ShaderDesc{"lone", 1, std::nullopt, lone, {"a"}},
                            ShaderDesc{"none", 0, std::nullopt, std::nullopt, {}}});

    // The table takes extra and graphics by move, so both must be complete before this point and
    // must not be used after it.
    const struct
    {
        const char* name;
        GameDataWriter writer;
    } seeds[] = {
        {"current.win", SampleGame(true)},
        {"older.win", SampleGame(false)},
        {"extra.win", std::move(extra)},
        {"side.zqdebug", SampleDebugFile()},
        {"graphics.win", std::move(graphics)},
        {"animation.win", SampleAnimation()},
    };
    for (const auto& seed : seeds) {
        // The first failed write ends the run with 1; files written before it stay in the folder.
        if (!seed.writer.WriteFile(dir + "/" + seed.name)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
