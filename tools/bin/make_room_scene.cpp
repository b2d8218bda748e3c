// Writes the sample room scene (a tiled background, a tilemap with turned
// tiles and instances with sprites on layers) as a game data file.
//   make_room_scene FILE
#include "tools/gamedata/GameDataSamples.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    if (!gamedata::SampleRoomScene().WriteFile(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
