/*
 * Runs the passes of a with block over a snapshot of its targets. With_Begin saves self and other
 * in the iterator, turns the target value into one object or a collected list, copies that into a
 * buffer and sets self to the first target. With_Next steps the cursor down through the buffer
 * until it reads the null in element 0, and With_End frees the buffer and puts self and other
 * back. As the buffer is filled before the body first runs, instances created by the body get no
 * pass.
 */
#include "runtime/code/WithIterator.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/WithObjectList.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIds.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InstanceWalk.h"
#include "runtime/objects/PendingActivation.h"

namespace {

// Any one of these bits keeps out an instance found by object, by id or through all; self, other
// and a direct object value are taken without this test.
constexpr uint32_t kIneligibleFlags = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

bool IsEligible(const CInstance* instance)
{
    return instance != nullptr && (instance->m_instanceFlags & kIneligibleFlags) == 0;
}

// The instances collected for one with, in collection order.
struct Collected
{
    ZqObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    ~Collected()
    {
        if (items != nullptr)
            MemoryManager::Free(items);
    }

    void Append(ZqObjectBase* object)
    {
        if (count == capacity) {
            // Grows 0, 16, 32, 64, so a with that finds nothing allocates nothing here.
            capacity = capacity == 0 ? 16 : capacity * 2;
            MemoryManager::ReAllocInto(&items, sizeof(ZqObjectBase*) * static_cast<uint64_t>(capacity), __FILE__,
                                       __LINE__);
        }
        items[count++] = object;
    }

    // An instance added again moves to the end.
    void AppendMovingToEnd(ZqObjectBase* object)
    {
        for (int32_t i = 0; i < count; ++i) {
            if (items[i] != object)
                continue;
            // With A, B, C stored, adding A shifts B and C down and leaves B, C, A with count
            // still 3. FromList reads from the end, so the moved instance is visited first.
            for (int32_t j = i + 1; j < count; ++j)
                items[j - 1] = items[j];
            items[count - 1] = object;
            return;
        }
        Append(object);
    }
};

struct ObjectFilter
{
    Collected* list;
    int32_t objectIndex;
};

void CollectEligible(CInstance* instance, void* data)
{
    if (IsEligible(instance))
        static_cast<Collected*>(data)->Append(instance);
}

// The instance may already be in the list, from the object's own instances or an earlier pending
// entry; a plain Append would then give it two passes.
void CollectPendingOfObject(CInstance* instance, void* data)
{
    auto* filter = static_cast<ObjectFilter*>(data);
    if (IsEligible(instance) && WithObject_IsA(instance->m_pObject, filter->objectIndex))
        filter->list->AppendMovingToEnd(instance);
}

ZqObjectBase** NewBuffer(int32_t count)
{
    // One element more than count: element 0 holds the null that stops With_Next, and the
    // instances start at element 1.
    auto* buffer = static_cast<ZqObjectBase**>(
        MemoryManager::Alloc(sizeof(ZqObjectBase*) * static_cast<uint64_t>(count + 1), __FILE__, __LINE__, true));
    buffer[0] = nullptr;
    return buffer;
}

// One pass with the given self; the one-slot buffer ends With_Next at once.
int32_t Single(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, ZqObjectBase* newSelf)
{
    it->buffer = NewBuffer(0);
    // One past the only element: With_Next decrements before it reads, so its first call lands on
    // the null.
    it->cursor = it->buffer + 1;
    *self = newSelf;
    *other = it->savedSelf;
    return 1;
}

// Visits the list from its last element to its first.
int32_t FromList(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, const Collected& list)
{
    if (list.count == 0)
        return 0;
    it->buffer = NewBuffer(list.count);
    for (int32_t i = 0; i < list.count; ++i)
        it->buffer[i + 1] = list.items[i];
    // For A, B, C the buffer holds null, A, B, C and the cursor starts on C; With_Next then yields
    // B, A and the null.
    it->cursor = it->buffer + list.count;
    *self = *it->cursor;
    *other = it->savedSelf;
    return list.count;
}

int32_t BeginNumber(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, int32_t target)
{
    switch (target) {
    case INSTANCE_ID_SELF:
    case INSTANCE_ID_BUILTIN:
        return Single(it, self, other, *self);
    case INSTANCE_ID_OTHER:
        return Single(it, self, other, it->savedOther);
    case INSTANCE_ID_ALL: {
        Collected list;
        HookTable<InstanceWalk>::Current().forEachInstance(CollectEligible, &list);
        return FromList(it, self, other, list);
    }
    case INSTANCE_ID_NOONE:
    case INSTANCE_ID_GLOBAL:
    case INSTANCE_ID_LOCAL:
        return -1;
    default:
        break;
    }
    // A negative number without a case above has no targets. The buffer is still null here, so
    // With_End just restores self and other.
    if (target < 0)
        return 0;
    // Below INSTANCE_ID_FIRST the number is an object index; from there on it is an instance id.
    if (target < INSTANCE_ID_FIRST)
        return With_CollectObject(it, self, other, target);
    CInstance* instance = Instance_FindById(target);
    return IsEligible(instance) ? Single(it, self, other, instance) : 0;
}

} // namespace

int32_t With_Begin(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, const RValue* target)
{
    // Saved before the target is looked at: Single and FromList take the new other from savedSelf,
    // and With_End needs both even when there was no pass.
    it->savedSelf = *self;
    it->savedOther = *other;
    it->buffer = nullptr;
    it->cursor = nullptr;
    switch (RValue_GetKind(target)) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
        return BeginNumber(it, self, other, RValue_ToInt32(target));
    case VALUE_UNDEFINED:
        return -1;
    case VALUE_OBJECT:
        return Single(it, self, other, target->pObj);
    default:
        ReportError("invalid with reference");
        return -1;
    }
}

bool With_Next(WithIterator* it, ZqObjectBase** self)
{
    if (it->buffer == nullptr)
        return false;
    // The last step leaves self null until With_End restores it.
    --it->cursor;
    *self = *it->cursor;
    return *self != nullptr;
}

void With_FreeBuffer(WithIterator* it)
{
    if (it->buffer != nullptr)
        MemoryManager::Free(it->buffer);
    it->buffer = nullptr;
    it->cursor = nullptr;
}

void With_End(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other)
{
    With_FreeBuffer(it);
    *self = it->savedSelf;
    *other = it->savedOther;
}

// Needs it->savedSelf set beforehand, as With_Begin does, because FromList copies it into other.
int32_t With_CollectObject(WithIterator* it, ZqObjectBase** self, ZqObjectBase** other, int32_t objectIndex)
{
    Collected list;
    if (!WithObject_ForEachInstance(objectIndex, CollectEligible, &list))
        return 0;
    ObjectFilter filter{&list, objectIndex};
    for (int32_t i = 0; i < HookTable<InstanceWalk>::Current().objectChangeCount(); ++i)
        CollectPendingOfObject(HookTable<InstanceWalk>::Current().objectChangeAt(i), &filter);
    for (int32_t i = 0; i < PendingActivation_Count(); ++i)
        CollectPendingOfObject(PendingActivation_At(i), &filter);
    return FromList(it, self, other, list);
}
