#include "world/rooms/RoomInstanceList.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"

namespace {

constexpr size_t kNodeBatch = 64;
// Walks hand out the instances one after another: in a room too large for
// the cache, the instance this many nodes on is asked into it at each step,
// so that the step's passes do not wait on memory at every instance.
constexpr int kPrefetchAhead = 3;
constexpr int32_t kPrefetchFrom = 2048;

// The step's upkeep of an instance (position, animation, motion) reads its
// lines from its creation pass to its path state.
void PrefetchUpkeep(const CInstance* instance)
{
    const auto* last = reinterpret_cast<const char*>(&instance->m_pPathAndTimeline);
    for (const auto* line = reinterpret_cast<const char*>(&instance->m_creationPass); line <= last; line += 64)
        __builtin_prefetch(line);
    // The instance need not start on a line: the last field's line too.
    __builtin_prefetch(last);
}

void PrefetchAhead(const RoomInstanceNode* node)
{
    for (int i = 0; i < kPrefetchAhead && node != nullptr; ++i)
        node = node->next;
    if (node != nullptr)
        PrefetchUpkeep(node->instance);
}

} // namespace

RoomInstanceNode* RoomInstanceList::Take()
{
    if (m_free.empty()) {
        const size_t batch = kNodeBatch << m_blocks.size();
        m_blocks.push_back(std::make_unique<RoomInstanceNode[]>(batch));
        m_free.reserve(m_free.capacity() + batch);
        for (size_t i = batch; i > 0; --i)
            m_free.push_back(&m_blocks.back()[i - 1]);
    }
    RoomInstanceNode* node = m_free.back();
    m_free.pop_back();
    return node;
}

void RoomInstanceList::Append(CInstance* instance)
{
    if (Contains(instance))
        return;
    RoomInstanceNode* node = Take();
    node->instance = instance;
    m_list.Append(node);
    m_index.Insert(instance, node);
    // An instance a room holds stays in the root container until it is
    // freed, so the collector never frees it under the room.
    GC_AddToRootContainer(instance);
}

bool RoomInstanceList::Remove(CInstance* instance)
{
    RoomInstanceNode** found = m_index.FindValue(instance);
    if (found == nullptr)
        return false;
    RoomInstanceNode* node = *found;
    if (m_cursor == node)
        m_cursor = nullptr;
    m_index.Delete(instance);
    m_list.Unlink(node);
    *node = RoomInstanceNode{};
    m_free.push_back(node);
    return true;
}

bool RoomInstanceList::Contains(const CInstance* instance) const
{
    return m_index.Find(const_cast<CInstance*>(instance)) != nullptr;
}

CInstance* RoomInstanceList::Hand(const RoomInstanceNode* node) const
{
    m_cursor = node;
    if (m_list.count >= kPrefetchFrom)
        PrefetchAhead(node);
    return node != nullptr ? node->instance : nullptr;
}

CInstance* RoomInstanceList::Head() const { return Hand(m_list.head); }

CInstance* RoomInstanceList::Next(const CInstance* instance) const
{
    if (m_cursor != nullptr && m_cursor->instance == instance && instance != nullptr)
        return Hand(m_cursor->next);
    const auto* found = m_index.Find(const_cast<CInstance*>(instance));
    if (found == nullptr)
        return nullptr;
    return Hand(found->value->next);
}
