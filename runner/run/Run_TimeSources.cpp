/*
 * Keeps three trees of time sources and moves time through them. The real-time and call-later
 * roots gather time once per frame, while the game root gets the step's delta inside
 * TimeSources_Tick, which also hands time on and updates the children of all three. The remaining
 * functions find, create and control sources within these trees. They check a source's kind before
 * casting it, because plain sources have no state and only some kinds can be configured.
 */
#include "runner/run/Run_TimeSources.h"

#include "runner/run/TimeSource.h"

#include <memory>

namespace
{
struct Roots
{
    // Made in id order: the ids of later sources follow them.
    CTimeSource real{TIME_SOURCE_ROOT_REAL};
    // Stateful, unlike its two neighbours, so it carries a state that pausing and resuming can
    // change.
    CStatefulTimeSource game{TIME_SOURCE_ROOT_GAME};
    CTimeSource callLater{TIME_SOURCE_ROOT_CALL_LATER};
};

Roots& TheRoots()
{
    // Lives for the whole run; never destroyed, so no callback runs at exit.
    static Roots* roots = new Roots();
    return *roots;
}

CTimeSource* FindIn(CTimeSource* source, int32_t id)
{
    // A source marked for destruction hides its whole subtree, so its descendants are not found
    // either.
    if (source->DestroyMarked())
        return nullptr;
    if (source->m_id == id)
        return source;
    for (int32_t i = 0; i < source->ChildCount(); ++i)
        if (CTimeSource* found = FindIn(source->Child(i), id))
            return found;
    return nullptr;
}

// Must hold before a cast to CStatefulTimeSource; a plain source has no m_state to read.
bool Stateful(const CTimeSource* source)
{
    return source->m_kind != TIME_SOURCE_PLAIN;
}

// The narrower test, needed before a cast to CConfigurableTimeSource; the game root's type is
// stateful but not configurable.
bool Configurable(const CTimeSource* source)
{
    return source->m_kind == TIME_SOURCE_CONFIGURABLE || source->m_kind == TIME_SOURCE_SELF_DESTROYING;
}

// Applies change to the source and every descendant, parents first.
template <typename Change>
void ForSubtree(CTimeSource* source, Change change)
{
    change(source);
    // Children are visited by index, so change must not remove any, or the one that moves into the
    // gap is passed over.
    for (int32_t i = 0; i < source->ChildCount(); ++i)
        ForSubtree(source->Child(i), change);
}

template <typename Source>
CConfigurableTimeSource* Create(CTimeSource* parent, double period, int32_t units, const RValue* callback,
    const RValue* arguments, int64_t repetitions, int32_t expiry)
{
    // Owned here until configured: a refused configuration may raise a
    // script error.
    std::unique_ptr<CConfigurableTimeSource> source(new Source(parent));
    if (!source->Configure(period, units, callback, arguments, repetitions, expiry))
        return nullptr;
    // The source joins the tree before the pointer is released, so it is still freed if adding it
    // throws.
    parent->AddChild(source.get());
    return source.release();
}
} // namespace

CTimeSource* TimeSource_Root(int32_t id)
{
    Roots& roots = TheRoots();
    switch (id)
    {
    case TIME_SOURCE_ROOT_REAL:
        return &roots.real;
    case TIME_SOURCE_ROOT_GAME:
        return &roots.game;
    case TIME_SOURCE_ROOT_CALL_LATER:
        return &roots.callLater;
    default:
        return nullptr;
    }
}

// Called from the frame, not the step, so these two roots also receive time on frames that run no
// step.
void TimeSources_AdvanceRealTime(int64_t us)
{
    TheRoots().real.Advance(us);
    TheRoots().callLater.Advance(us);
}

void TimeSources_Tick(int64_t stepDelta)
{
    Roots& roots = TheRoots();
    // All three roots hand on their time before any tree updates its children. The game root must
    // first be given the step's delta, or its children would receive it a step late.
    roots.real.HandOnPending();
    roots.callLater.HandOnPending();
    roots.game.Advance(stepDelta);
    roots.game.HandOnPending();
    roots.real.UpdateChildren();
    roots.callLater.UpdateChildren();
    roots.game.UpdateChildren();
}

// Looks through the real-time tree, then the game tree. Call-later sources are left out and have
// their own search, so their ids are not reachable here.
CTimeSource* TimeSource_Find(int32_t id)
{
    if (CTimeSource* found = FindIn(&TheRoots().real, id))
        return found;
    return FindIn(&TheRoots().game, id);
}

CTimeSource* TimeSource_FindCallLater(int32_t id)
{
    return FindIn(&TheRoots().callLater, id);
}

CConfigurableTimeSource* TimeSource_CreateConfigurable(CTimeSource* parent, double period, int32_t units,
    const RValue* callback, const RValue* arguments, int64_t repetitions, int32_t expiry)
{
    return Create<CConfigurableTimeSource>(parent, period, units, callback, arguments, repetitions, expiry);
}

CConfigurableTimeSource* TimeSource_CreateSelfDestructing(CTimeSource* parent, double period, int32_t units,
    const RValue* callback, bool repeat)
{
    // repeat becomes a repetition count of -1, otherwise 1. Unlike a configurable source, this one
    // is started here, unless its configuration was refused and source is null.
    CConfigurableTimeSource* source =
        Create<CSelfDestructingTimeSource>(parent, period, units, callback, nullptr, repeat ? -1 : 1, 1);
    if (source != nullptr)
        source->Start();
    return source;
}

void TimeSource_Pause(CTimeSource* source)
{
    // Only active sources change, so those not yet started or already stopped are not set going by
    // a later resume.
    ForSubtree(source, [](CTimeSource* s) {
        if (Stateful(s) && static_cast<CStatefulTimeSource*>(s)->m_state == TIME_SOURCE_ACTIVE)
            static_cast<CStatefulTimeSource*>(s)->m_state = TIME_SOURCE_PAUSED;
    });
}

void TimeSource_Resume(CTimeSource* source)
{
    // Wakes every paused descendant, including one that was paused on its own before its parent
    // was.
    ForSubtree(source, [](CTimeSource* s) {
        if (Stateful(s) && static_cast<CStatefulTimeSource*>(s)->m_state == TIME_SOURCE_PAUSED)
            static_cast<CStatefulTimeSource*>(s)->m_state = TIME_SOURCE_ACTIVE;
    });
}

void TimeSource_Reset(CTimeSource* source)
{
    // Affects the source alone, not its descendants; other kinds are ignored.
    if (Configurable(source))
        static_cast<CConfigurableTimeSource*>(source)->Reset();
}

void TimeSource_Stop(CTimeSource* source)
{
    ForSubtree(source, [](CTimeSource* s) {
        if (!Configurable(s))
            return;
        auto* configurable = static_cast<CConfigurableTimeSource*>(s);
        // A source that has not started, or has no repetitions left, keeps its state. Active and
        // paused ones both become stopped and lose their elapsed time.
        if (configurable->m_state != TIME_SOURCE_INITIAL && configurable->m_repetitionsRemaining != 0)
        {
            configurable->m_state = TIME_SOURCE_STOPPED;
            configurable->m_elapsed = 0;
        }
    });
}

void TimeSource_Start(CTimeSource* source)
{
    // Starts the source alone; a plain one is ignored, as it has no state to start.
    if (Stateful(source))
        static_cast<CStatefulTimeSource*>(source)->Start();
}

void TimeSource_Destroy(CTimeSource* source, bool subtree)
{
    // With something pending, the source is only marked and stays in the tree, though searches no
    // longer find it. Otherwise it leaves its parent at once, so it must have one.
    if (source->FindPending() != nullptr)
    {
        source->MarkDestroyed(subtree);
        return;
    }
    source->GetParent()->RemoveChild(source);
}

int32_t TimeSources_Count()
{
    Roots& roots = TheRoots();
    // Call-later sources are included, although TimeSource_Find does not search them.
    return roots.real.CountDescendants() + roots.game.CountDescendants() + roots.callLater.CountDescendants();
}
