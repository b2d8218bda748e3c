// Inflation of a length-prefixed zlib block held in a stream.
#pragma once

class CStream;

// Reads a 32-bit length N at the input's position and inflates the N bytes
// after it; with N = 0 the whole input, from its start, is the zlib block.
// The input's position moves past what was taken. Returns a new stream of
// the inflated bytes at position 0, or null when the block is not a whole
// zlib stream.
CStream* ZDecompressStream(CStream* input);
