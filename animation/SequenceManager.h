// The sequence table and the global map of sequence tracks by id. Sequences
// are not loaded yet: no index holds a sequence and no id a track.
#pragma once

#include <cstdint>

class ZqObjectBase;

// Object kinds of the sequence and track structs.
constexpr int32_t OBJECT_KIND_SEQUENCE = 8;
constexpr int32_t OBJECT_KIND_SEQUENCE_TRACK = 10;

namespace SequenceManager
{
// The sequence struct at index, or null.
ZqObjectBase* GetSequence(int32_t index);
} // namespace SequenceManager

// The track struct with this id, or null.
ZqObjectBase* SequenceTrack_FindById(int32_t id);
