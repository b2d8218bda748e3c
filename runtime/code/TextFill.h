// Long texts whose length a script chooses (a string repeated a billion
// times, a field of a billion blanks) are written in pieces of a few
// milliseconds each, with a look for a quit between them, so that the
// window stays answerable and a quit ends the work as it ends a long loop.
#pragma once

#include <cstdint>

// Writes total bytes at out: the piece (pieceLength > 0 bytes) over and over,
// total a multiple of pieceLength. False when a quit stopped it half done
// (the running block has then ended).
bool Text_FillRepeated(char* out, int64_t total, const char* piece, int64_t pieceLength);
