/*
 * Keeps sequences and their instances in two slot tables and answers lookups by index, id or name.
 * Creating an object adds it to its table and stores the slot it got in the object, so the number
 * and the table agree from the start. A search by name walks the slots and yields an index, which
 * the other functions then resolve. CollectInstanceObjects walks a track tree, following nested
 * sequences through the same table, to list the objects it uses.
 */
#include "animation/sequences/SequenceManager.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/SlotTable.h"

#include <algorithm>

#include <cstring>

namespace
{
// Built on the first call, so the table is ready whichever static initialiser asks for it first.
SlotTable<CSequence>& Sequences()
{
    static SlotTable<CSequence> table;
    return table;
}

SlotTable<CSequenceInstance>& Instances()
{
    static SlotTable<CSequenceInstance> table;
    return table;
}
} // namespace

CSequence* SequenceManager::CreateSequence()
{
    auto* sequence = new CSequence();
    sequence->index = Sequences().Add(sequence);
    return sequence;
}

CSequence* SequenceManager::GetSequence(int32_t index)
{
    return Sequences().Get(index);
}

// A name that isn't found gives index -1, which GetSequence turns into null.
CSequence* SequenceManager::FindSequenceByName(const char* name)
{
    return GetSequence(Sequence_FindIndexByName(name));
}

bool SequenceManager::ContainsSequence(const CSequence* sequence)
{
    return Sequences().Contains(sequence);
}

int32_t SequenceManager::SequenceCapacity()
{
    return Sequences().Capacity();
}

int32_t SequenceManager::SequenceCount()
{
    return Sequences().Count();
}

void SequenceManager::DestroySequence(CSequence* sequence)
{
    Sequences().Remove(sequence);
}

namespace
{
// visiting holds the sequences being walked, so that a sequence nesting
// itself is entered once. Each track's keys come first, then its clip-mask
// parts (mask, then subject), then its children.
void CollectObjects(CSequenceBaseTrack* first, std::vector<int32_t>& objects, std::vector<const CSequence*>& visiting)
{
    for (CSequenceBaseTrack* track = first; track != nullptr; track = track->next)
    {
        IKeyframeStore* store = track->GetKeyframeStore();
        for (int32_t k = 0; store != nullptr && k < store->GetKeyframeCount(); ++k)
        {
            // Just the first key of the keyframe is read, so objects or sequences named on its
            // other channels are not collected.
            const CTrackKeyBase* key = store->At(k)->FirstKey();
            if (key == nullptr)
                continue;
            if (track->type == SEQUENCE_TRACK_INSTANCE)
            {
                const int32_t object = static_cast<const CInstanceTrackKey*>(key)->objectIndex;
                // -1 means that no object is set. The linear search keeps the list free of repeats
                // while preserving the order found.
                if (object != -1 && std::find(objects.begin(), objects.end(), object) == objects.end())
                    objects.push_back(object);
            }
            else if (track->type == SEQUENCE_TRACK_SEQUENCE)
            {
                const CSequence* nested =
                    SequenceManager::GetSequence(static_cast<const CSequenceTrackKey*>(key)->sequence);
                // The outermost sequence is not in visiting, since the caller passes a bare track
                // list. If A nests B and B nests A, A's tracks are walked a second time, then B is
                // refused; the repeat adds nothing to objects.
                if (nested == nullptr || std::find(visiting.begin(), visiting.end(), nested) != visiting.end())
                    continue;
                visiting.push_back(nested);
                CollectObjects(nested->tracks, objects, visiting);
                // Leaving the stack lets a later track nest the same sequence again: visiting
                // guards against cycles, not against repeats.
                visiting.pop_back();
            }
        }
        if (track->type == SEQUENCE_TRACK_CLIPMASK)
        {
            // The mask and subject hang on their own fields, so the walk over subTracks below
            // would not reach them.
            const auto* clip = static_cast<const CSequenceClipMaskTrack*>(track);
            CollectObjects(clip->mask, objects, visiting);
            CollectObjects(clip->subject, objects, visiting);
        }
        CollectObjects(track->subTracks, objects, visiting);
    }
}
} // namespace

void SequenceManager::CollectInstanceObjects(CSequenceBaseTrack* first, std::vector<int32_t>& objects)
{
    std::vector<const CSequence*> visiting;
    CollectObjects(first, objects, visiting);
}

// The index is stored unchecked and no event runs here; the caller performs the create event once
// the instance is set up.
CSequenceInstance* SequenceManager::CreateInstance(int32_t sequenceIndex)
{
    auto* instance = new CSequenceInstance();
    instance->sequence = sequenceIndex;
    instance->id = Instances().Add(instance);
    return instance;
}

CSequenceInstance* SequenceManager::GetInstance(int32_t id)
{
    return Instances().Get(id);
}

void SequenceManager::RemoveInstance(CSequenceInstance* instance)
{
    Instances().Remove(instance);
}

void SequenceManager::FreeAll()
{
    Sequences().Clear();
    Instances().Clear();
}

bool Sequence_Exists(int32_t index)
{
    return Sequences().Get(index) != nullptr;
}

// Empty slots can lie between used ones, so the search covers the whole capacity, not the count.
// Sequences without a name are passed over.
int32_t Sequence_FindIndexByName(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < Sequences().Capacity(); ++i)
    {
        const CSequence* sequence = Sequences().Get(i);
        if (sequence != nullptr && sequence->name != nullptr && std::strcmp(sequence->name, name) == 0)
            return i;
    }
    return -1;
}

// The pointer is the sequence's own text, not a copy, so it must not be freed or kept beyond the
// sequence.
const char* Sequence_GetName(int32_t index)
{
    const CSequence* sequence = Sequences().Get(index);
    return sequence != nullptr ? sequence->name : nullptr;
}
