/*
 * Keeps timers in a tree and runs a script callback when one is due. Time and firing are separate
 * passes: Advance adds time to a source and hands it down to its children, while UpdateChildren
 * walks the tree, fires due sources and takes out those marked destroyed. Callbacks may change the
 * tree during that walk, so sources removed then are only unlinked and get deleted when the
 * outermost walk ends. Configure sets up a source and Start makes it run.
 */
#include "runner/run/TimeSource.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runner/run/TimeSource_GCProxy.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/GCObjectContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The id the next configurable source gets. The base constructor moves it to one past the id it
// was given, so a source made with 3 leaves 4 here.
int32_t s_nextId = 0;

// Sources taken out of the tree while a walk runs are deleted when the
// outermost walk ends: the walk's copies of child lists still name them.
int32_t s_walkDepth = 0;
std::vector<CTimeSource*> s_discarded;
// Nested walks stack their copies here: a walk over 3 children uses 0 to 3, one below it with 2
// children uses 3 to 5 and cuts the stack back to 3.
std::vector<CTimeSource*> s_walk;

void DeleteDiscarded()
{
    // Taken first: deleting may not add more, but the list must be empty
    // before the next walk.
    std::vector<CTimeSource*> discarded;
    discarded.swap(s_discarded);
    for (CTimeSource* source : discarded)
        delete source;
}

// Takes over ownership; the caller must have unlinked the source first.
void Discard(CTimeSource* source)
{
    if (s_walkDepth == 0)
    {
        delete source;
        return;
    }
    // The flag tells walks that still hold the pointer to pass over it.
    source->m_detached = true;
    s_discarded.push_back(source);
}

constexpr double kMinSecondsPeriod = 1e-6;
constexpr double kLargestPeriod = 9.223372036854775e18;
// This is 2^63 - 1024, the largest double below 2^63. Anything above it would not fit int64_t, and
// converting it would be undefined.
constexpr int64_t kLargestPeriodTicks = 0x7ffffffffffffc00;

// The period in the source's ticks (microseconds or frames), with the
// console warnings for periods that are clipped or truncated.
int64_t PeriodTicks(double value, int32_t units)
{
    // Fractions are cut off by the final cast: 2.7 frames become 2 ticks, while 0.5 seconds become
    // 500000.
    double ticks = 0.0;
    if (units == TIME_SOURCE_FRAMES)
    {
        if (value < 1.0)
            g_pMainConsole->Output("Warning: Frame-based time source period was too low and will be clipped (min: 1).\n");
        else if (value != std::trunc(value))
            g_pMainConsole->Output(
                "Warning: Non-integral period for a frame-based time source will be converted to an integer.\n");
        // A period that is not a number is the shortest one.
        ticks = std::isnan(value) ? 1.0 : std::max(value, 1.0);
    }
    else
    {
        if (value < kMinSecondsPeriod)
            g_pMainConsole->Output(
                "Warning: Second-based time source period was too low and will be clipped (min: 1e-6).\n");
        // The test for NaN is needed because std::max(value, minimum) returns its first argument
        // when the comparison is false, and so would let NaN through to the cast.
        ticks = (std::isnan(value) ? kMinSecondsPeriod : std::max(value, kMinSecondsPeriod)) * 1000000.0;
    }
    if (ticks > kLargestPeriod)
        return kLargestPeriodTicks;
    return static_cast<int64_t>(ticks);
}

// Runs a callback with the in-callback flag set, cleared again even when a
// script exception unwinds through it.
class InCallbackGuard
{
public:
    explicit InCallbackGuard(uint8_t& flag) : m_flag(flag) { m_flag = 1; }
    ~InCallbackGuard() { m_flag = 0; }
    InCallbackGuard(const InCallbackGuard&) = delete;
    InCallbackGuard& operator=(const InCallbackGuard&) = delete;

private:
    // A reference into the source, which therefore has to outlive the callback; during a walk the
    // delayed deletion in Discard sees to that even if the callback destroys its own source.
    uint8_t& m_flag;
};
} // namespace

// ---- CTimeSource ----

CTimeSource::CTimeSource(int32_t id, int32_t kind) : m_kind(kind), m_id(id)
{
    s_nextId = id + 1;
}

void CTimeSource::RemoveChild(CTimeSource* source)
{
    // Given itself, a source drops its children instead. Going from the last one means no other
    // entries have to be moved.
    if (source == this)
    {
        while (m_children.Length() > 0)
            RemoveChild(m_children[m_children.Length() - 1]);
        return;
    }
    const uint64_t count = m_children.Length();
    CTimeSource** items = m_children.Items();
    for (uint64_t i = 0; i < count; ++i)
    {
        if (items[i] != source)
            continue;
        // Closes the gap and keeps the order of the rest: with 4 children and i = 1, the 2
        // pointers behind it move down by one. A source that is not in the list is left alone.
        std::memmove(items + i, items + i + 1, sizeof(CTimeSource*) * (count - i - 1));
        items[count - 1] = nullptr;
        m_children.SetLength(count - 1);
        Discard(source);
        return;
    }
}

// Searches depth first for a source whose callback is running. This base version cannot be the
// answer itself, only its descendants can; null means none was found.
CTimeSource* CTimeSource::FindPending()
{
    for (uint64_t i = 0; i < m_children.Length(); ++i)
        if (CTimeSource* pending = m_children[i]->FindPending())
            return pending;
    return nullptr;
}

// Marking removes nothing; a marked source stays in the tree until UpdateChildren reaches it.
void CTimeSource::MarkDestroyed(bool subtree)
{
    if (!subtree)
        return;
    for (uint64_t i = 0; i < m_children.Length(); ++i)
        m_children[i]->MarkDestroyed(true);
}

void CTimeSource::HandOnPending()
{
    // Taken and cleared before it is handed on, so that the next call does not give the children
    // the same time again.
    const int64_t delta = m_pendingDelta;
    m_pendingDelta = 0;
    for (uint64_t i = 0; i < m_children.Length(); ++i)
        m_children[i]->Advance(delta);
}

void CTimeSource::UpdateChildren()
{
    // Callbacks may create and destroy sources, so the walk goes over a copy
    // of the child list (kept on one shared stack, so that steady ticks do
    // not allocate) and skips what was taken out meanwhile.
    const size_t base = s_walk.size();
    s_walk.insert(s_walk.end(), m_children.Items(), m_children.Items() + m_children.Length());
    // Fixed before the first callback: siblings created during this walk wait for the next one.
    // Children a source gains in its own callback are still visited now, since its list is copied
    // only afterwards.
    const size_t end = s_walk.size();
    ++s_walkDepth;
    // A destructor does this so that it also happens when a script exception leaves the loop.
    // Otherwise the depth would stay above zero and Discard would never delete again.
    struct Unwind
    {
        size_t base;
        ~Unwind()
        {
            s_walk.resize(base);
            if (--s_walkDepth == 0)
                DeleteDiscarded();
        }
    } unwind{base};
    for (size_t i = base; i < end; ++i)
    {
        // Read by index and copied, as a nested walk can grow s_walk and move its storage.
        CTimeSource* child = s_walk[i];
        if (child->m_detached)
            continue;
        // Marked before its turn, so it goes without firing, even if it is due.
        if (child->DestroyMarked())
        {
            RemoveChild(child);
            continue;
        }
        if (child->Due())
            child->Fire();
        // The callback may have taken this very source out of the tree; the pointer is still valid
        // because deletion waits for the end of the walk.
        if (child->m_detached)
            continue;
        child->UpdateChildren();
        // Checked again because the callback, or the last repetition of a self-destroying source,
        // may have set the mark since.
        if (child->DestroyMarked())
            RemoveChild(child);
    }
}

// Appends, so children are updated in the order they were added. The child's parent link is not
// touched; the configurable constructor stores it.
void CTimeSource::AddChild(CTimeSource* child)
{
    const uint64_t count = m_children.Length();
    m_children.SetLength(count + 1);
    m_children[count] = child;
}

// The source itself is not counted: two children, one of them with three of its own, give (1 + 3)
// + 1 = 5.
int32_t CTimeSource::CountDescendants() const
{
    int32_t count = 0;
    for (uint64_t i = 0; i < m_children.Length(); ++i)
        count += 1 + m_children[i]->CountDescendants();
    return count;
}

// ---- CStatefulTimeSource ----

CStatefulTimeSource::CStatefulTimeSource(int32_t id, int32_t kind) : CTimeSource(id, kind) {}

void CStatefulTimeSource::Start()
{
    TimeSource_SetStateTree(this, TIME_SOURCE_ACTIVE);
}

void TimeSource_SetStateTree(CTimeSource* source, int32_t state)
{
    // A plain source has no state and is no CStatefulTimeSource, so the cast must be skipped for
    // it; its children are still visited.
    if (source->m_kind != TIME_SOURCE_PLAIN)
        static_cast<CStatefulTimeSource*>(source)->m_state = state;
    for (int32_t i = 0; i < source->ChildCount(); ++i)
        TimeSource_SetStateTree(source->Child(i), state);
}

// ---- CConfigurableTimeSource ----

CConfigurableTimeSource::CConfigurableTimeSource(CTimeSource* parent, int32_t kind)
    : CStatefulTimeSource(s_nextId, kind)
    , m_pParent(parent)
{
    m_state = TIME_SOURCE_INITIAL;
    // The value must be initialised before Configure assigns to it or the destructor destroys it.
    RValue_InitUnset(&m_callback);
}

CConfigurableTimeSource::~CConfigurableTimeSource()
{
    ReleaseCallback();
    ReleaseArguments();
    RValue_Destroy(&m_callback);
}

void CConfigurableTimeSource::ReleaseCallback()
{
    if (m_pCallbackHolder != nullptr)
        m_pCallbackHolder->Release();
    m_pCallbackHolder = nullptr;
}

void CConfigurableTimeSource::ReleaseArguments()
{
    if (m_pArguments != nullptr)
    {
        // Taken off the roots while the reference is still held, since dropping the reference may
        // free the array.
        GC_RemoveFromRootContainer(m_pArguments);
        m_pArguments->DecRef();
    }
    m_pArguments = nullptr;
    // These pointers lead into the elements of the array just released, so the two always go
    // together.
    MemoryManager::Free(m_pArgumentPointers);
    m_pArgumentPointers = nullptr;
    m_argumentCount = 0;
}

bool CConfigurableTimeSource::Configure(double period, int32_t units, const RValue* callback,
    const RValue* arguments, int64_t repetitions, int32_t expiry)
{
    // Every check comes before the first member is changed, so a refused call leaves the earlier
    // configuration in force.
    if (units != TIME_SOURCE_SECONDS && units != TIME_SOURCE_FRAMES)
    {
        ReportError("Illegal time source unit type: %d", units);
        return false;
    }
    const int64_t ticks = PeriodTicks(period, units);
    ZqObjectBase* method = nullptr;
    int32_t functionIndex = -1;
    if (!RValue_IsMethodOrFunction(callback, &method, &functionIndex))
    {
        ReportError("Time source callback must be a method or function");
        return false;
    }
    if (arguments != nullptr && RValue_GetKind(arguments) != VALUE_ARRAY)
    {
        ReportError("Time source callback arguments must be an array");
        return false;
    }
    // -1 repeats without end: Fire counts down only positive values, so it never reaches 0.
    if (repetitions == 0 || repetitions < -1)
    {
        ReportError("Illegal time source repetition value: %d", static_cast<int32_t>(repetitions));
        return false;
    }
    if (expiry != 0 && expiry != 1)
    {
        ReportError("Illegal time source expiry type: %d", expiry);
        return false;
    }
    m_period = ticks;
    m_units = units;
    m_repetitions = repetitions;
    m_expiry = expiry;

    ReleaseCallback();
    // Only a method object gets a holder; a plain function index leaves it null.
    if (RValue_GetKind(callback) == VALUE_OBJECT)
        m_pCallbackHolder = new TSCallback_GCProxy(callback->pObj);
    RValue_Assign(&m_callback, callback);

    ReleaseArguments();
    if (arguments != nullptr && arguments->pArray != nullptr)
    {
        arguments->pArray->IncRef();
        m_pArguments = Array_CopyRange(arguments->pArray, nullptr, 0, 0x7FFFFFFF);
        GC_AddToRootContainer(m_pArguments);
        m_argumentCount = m_pArguments->Length();
        // At least one slot is allocated, so an empty argument array does not ask for zero bytes.
        m_pArgumentPointers = static_cast<RValue**>(MemoryManager::Alloc(
            sizeof(RValue*) * static_cast<uint64_t>(std::max(m_argumentCount, 1)), __FILE__, __LINE__, false));
        for (int32_t i = 0; i < m_argumentCount; ++i)
            m_pArgumentPointers[i] = m_pArguments->ElementAt(i);
    }
    // The source is left in its initial state even if it was running before, so it has to be
    // started again.
    Reset();
    return true;
}

void CConfigurableTimeSource::Reset()
{
    // The state is reset for the whole subtree, but the time and counters below only for this
    // source.
    TimeSource_SetStateTree(this, TIME_SOURCE_INITIAL);
    m_elapsed = 0;
    m_repetitionsRemaining = m_repetitions;
    m_repetitionsCompleted = 0;
}

void CConfigurableTimeSource::RemoveChild(CTimeSource* source)
{
    // Its own removal goes through its parent; here only children.
    if (source != this)
        CTimeSource::RemoveChild(source);
}

void CConfigurableTimeSource::Advance(int64_t delta)
{
    // A delta of 16667 adds 16667 to a source in seconds but 1 to one in frames, so each call
    // counts as one frame.
    if (m_state == TIME_SOURCE_ACTIVE)
        m_elapsed += m_units == TIME_SOURCE_SECONDS ? delta : 1;
    // Paused and stopped sources pass time on; the children's own state
    // decides.
    CTimeSource::Advance(delta);
    HandOnPending();
}

CTimeSource* CConfigurableTimeSource::FindPending()
{
    return m_inCallback ? this : CTimeSource::FindPending();
}

void CConfigurableTimeSource::MarkDestroyed(bool subtree)
{
    m_destroyMark = 1;
    CTimeSource::MarkDestroyed(subtree);
}

void CConfigurableTimeSource::Fire()
{
    // The counters, the time and the expiry are settled before the callback, so it sees the source
    // in its new state, and a restart it makes is not overwritten afterwards.
    ++m_repetitionsCompleted;
    if (m_repetitionsRemaining > 0)
        --m_repetitionsRemaining;
    // With a period of 100, an elapsed 250 leaves 50: the missed periods give one call and the
    // rest is kept. Fired early at 80 it becomes -20, so the next period still ends where it would
    // have.
    if (m_repetitionsRemaining != 0)
        m_elapsed = m_elapsed >= m_period ? m_elapsed % m_period : m_elapsed - m_period;
    else
        Expire();

    ZqObjectBase* global = Variable_GlobalObject();
    RValue result;
    RValue_InitUnset(&result);
    {
        // While this guard lives, FindPending reports the source as pending.
        InCallbackGuard guard(m_inCallback);
        CallMethodValue(global, global, &result, m_argumentCount, &m_callback, m_pArgumentPointers);
    }
    RValue_Destroy(&result);
}

void CConfigurableTimeSource::Expire()
{
    m_state = TIME_SOURCE_STOPPED;
    // Left at the full period, not 0; what marks a source as expired for Start is that no
    // repetitions remain.
    m_elapsed = m_period;
}

void CConfigurableTimeSource::Start()
{
    // An expired source begins anew, while a paused one keeps its elapsed time and remaining
    // repetitions. Descendants are made active too, but their counters are not rewound.
    if (m_repetitionsRemaining == 0)
    {
        m_repetitionsRemaining = m_repetitions;
        m_elapsed = 0;
    }
    CStatefulTimeSource::Start();
}

// ---- CSelfDestructingTimeSource ----

CSelfDestructingTimeSource::CSelfDestructingTimeSource(CTimeSource* parent)
    : CConfigurableTimeSource(parent, TIME_SOURCE_SELF_DESTROYING)
{
}

void CSelfDestructingTimeSource::Expire()
{
    // Only marks: Fire still runs the last callback after this, and the walk in UpdateChildren
    // then removes the source.
    m_destroyMark = 1;
}
