// Writes sample game data files into a folder: seeds for the game data
// loader fuzz target.
//   make_gamedata_seeds DIR
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataSamples.h"

#include <cstdio>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    using namespace gamedata;

    GameDataWriter extra = SampleGame();
    WriteFeatures(extra, {std::string("feature"), std::nullopt});
    WriteTexturePages(extra, {{0, 0, 2, 2, 0, {1, 2, 3, 4}}, {0, 0, 4, 4, 0, {}}});
    WriteCodeList(extra, "VREN", {0});
    extra.AddChunk("NINE").U32(0);
    WriteSounds(extra, {SoundDesc{"snd_tone", 101, "tone.wav", 0.5f, 0, 0}, std::nullopt,
                        SoundDesc{"snd_music", 100, std::nullopt, 1.0f, 0, 3}});
    WriteAudio(extra, {WaveTone(1000.0, 0.01, 0.5)});

    const struct
    {
        const char* name;
        GameDataWriter writer;
    } seeds[] = {
        {"current.win", SampleGame(true)},
        {"older.win", SampleGame(false)},
        {"extra.win", std::move(extra)},
        {"side.zqdebug", SampleDebugFile()},
    };
    for (const auto& seed : seeds) {
        if (!seed.writer.WriteFile(dir + "/" + seed.name)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
