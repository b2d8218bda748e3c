// Writes the demo game's data file: make_demo_game OUTPUT.
#include "tools/demogame/DemoGame.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_game OUTPUT\n");
        return 2;
    }
    if (!DemoGame_Write(argv[1])) {
        std::fprintf(stderr, "make_demo_game: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
