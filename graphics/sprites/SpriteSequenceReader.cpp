/*
 * Keeps one program-wide set of sequence hooks, replaced whole on install and returned by
 * reference.
 */
#include "graphics/sprites/SpriteSequenceReader.h"

namespace
{
constinit SpriteSequenceReader s_reader{};
} // namespace

void SpriteSequenceReader_Install(const SpriteSequenceReader& reader) { s_reader = reader; }

const SpriteSequenceReader& SpriteSequenceReader_Installed() { return s_reader; }
