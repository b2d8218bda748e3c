#include "animation/sequences/SequenceManager.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SlotTable.h"

#include <cstring>

namespace
{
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

const char* Sequence_GetName(int32_t index)
{
    const CSequence* sequence = Sequences().Get(index);
    return sequence != nullptr ? sequence->name : nullptr;
}
