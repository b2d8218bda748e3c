// Writes the sample game made of bytecode listings to the given path; run it
// with "brawlmark -game PATH".
#include "tools/bytecode/BytecodeSampleGame.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_listing_game OUTPUT.win\n");
        return 2;
    }
    const std::string error = Bytecode_WriteGame(Bytecode_SampleGame(), argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
