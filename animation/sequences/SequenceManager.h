// The tables of sequences (by asset index) and sequence instances (by id),
// the lookups by index and name that the asset builtins use, and the
// sequence event methods that the step calls.
#pragma once

#include "animation/sequences/CSequenceBaseClass.h"

#include <cstdint>
#include <vector>

class CRoom;
class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;

namespace SequenceManager
{
// A new sequence in the first free slot, its index set; held by the root
// container until it leaves the table.
CSequence* CreateSequence();
// The sequence at index; null outside the table or for an empty slot.
CSequence* GetSequence(int32_t index);
// The first sequence (in slot order) whose name equals the text exactly.
CSequence* FindSequenceByName(const char* name);
bool ContainsSequence(const CSequence* sequence);
// Empties the sequence's slot and hands it to the collector; nothing when
// the table does not hold it.
void DestroySequence(CSequence* sequence);
// Appends each object index that the instance tracks of the list (and of
// their sub-tracks and nested sequences) use and objects does not hold yet,
// in the order found.
void CollectInstanceObjects(CSequenceBaseTrack* first, std::vector<int32_t>& objects);
// Slots below this may hold a sequence.
int32_t SequenceCapacity();
int32_t SequenceCount();

// A new instance of the sequence in the first free slot, its id set.
CSequenceInstance* CreateInstance(int32_t sequenceIndex);
CSequenceInstance* GetInstance(int32_t id);
// Empties the instance's slot and hands it to the collector.
void RemoveInstance(CSequenceInstance* instance);

// Runs the sequence event method of a step or asynchronous event (3/0 step,
// 3/1 step begin, 3/2 step end, 7/75 system, 7/76 broadcast message) on
// the instance of every sequence element of the room that is playing.
void PerformEvent(CRoom* room, int32_t type, int32_t subtype);
// Runs one instance's method of create (0), destroy (1), clean up (12) or
// step (3/0..2), also while it is paused or finished.
void PerformInstanceEvent(CSequenceInstance* instance, int32_t type, int32_t subtype);

// A layer named "Sequence" at depth 0 in the room holding, for each index
// that names a sequence, an element at (0, 0) playing it; the elements get
// their instances when the room's layers are prepared.
void AddRoomSequences(CRoom* room, const std::vector<int32_t>& sequences);

// Empties both tables (game end).
void FreeAll();
} // namespace SequenceManager

bool Sequence_Exists(int32_t index);
// The index of the first sequence (in slot order) whose name equals the
// text exactly (byte comparison); -1 when none.
int32_t Sequence_FindIndexByName(const char* name);
// The sequence's name; null for a bad index or an empty slot.
const char* Sequence_GetName(int32_t index);
