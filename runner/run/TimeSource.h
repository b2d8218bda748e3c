// Time sources: timers arranged in a tree. A configurable source counts
// seconds (in microseconds) or frames and calls its callback each time its
// period is reached, a set number of times or without end. Plain sources are
// the real-time roots; the stateful one is the game-step root. Sources are
// advanced by their parent and fired by the tree walk of the step.
#pragma once

#include "base/containers/cArray.h"
#include "runtime/code/RValue.h"

#include <cstdint>

class RefDynamicArrayOfRValue;
class TSCallback_GCProxy;

enum TimeSourceKind : int32_t
{
    TIME_SOURCE_PLAIN = 0,
    TIME_SOURCE_STATEFUL = 1,
    TIME_SOURCE_CONFIGURABLE = 2,
    TIME_SOURCE_SELF_DESTROYING = 3,
};

enum TimeSourceState : int32_t
{
    TIME_SOURCE_INITIAL = 0,
    TIME_SOURCE_ACTIVE = 1,
    TIME_SOURCE_PAUSED = 2,
    TIME_SOURCE_STOPPED = 3,
};

enum TimeSourceUnits : int32_t
{
    TIME_SOURCE_SECONDS = 0,
    TIME_SOURCE_FRAMES = 1,
};

class CTimeSource
{
public:
    // Takes the given id; the id counter continues after it.
    CTimeSource(int32_t id, int32_t kind = TIME_SOURCE_PLAIN);
    virtual ~CTimeSource() = default;
    CTimeSource(const CTimeSource&) = delete;
    CTimeSource& operator=(const CTimeSource&) = delete;

    // Removes and deletes a child (once the running walk is over, when one
    // runs); given the source itself, all of its children.
    virtual void RemoveChild(CTimeSource* source);
    // The roots are their own parent.
    virtual CTimeSource* GetParent() { return this; }
    // Adds time to the pending delta handed to the children at the next tick.
    virtual void Advance(int64_t delta) { m_pendingDelta += delta; }
    // The first source of the subtree that is inside its callback, or null.
    virtual CTimeSource* FindPending();
    virtual void MarkDestroyed(bool subtree);
    virtual bool DestroyMarked() const { return false; }
    // Whether the walk may fire it now, and firing it.
    virtual bool Due() const { return false; }
    virtual void Fire() {}

    // Advances every child by the pending delta and clears it.
    void HandOnPending();
    // Fires the due children and walks their subtrees; removes the ones
    // marked destroyed.
    void UpdateChildren();
    void AddChild(CTimeSource* child);
    int32_t ChildCount() const { return static_cast<int32_t>(m_children.Length()); }
    CTimeSource* Child(int32_t index) const { return m_children[static_cast<uint64_t>(index)]; }
    // Sources in the subtree, this one excluded.
    int32_t CountDescendants() const;

    int32_t m_kind;
    int32_t m_id;
    int64_t m_pendingDelta = 0;
    // Taken out of the tree during a walk; deleted when the walk is over.
    bool m_detached = false;

protected:
    cOwningArrayDelete<CTimeSource*> m_children;
};

class CStatefulTimeSource : public CTimeSource
{
public:
    CStatefulTimeSource(int32_t id, int32_t kind = TIME_SOURCE_STATEFUL);
    // Active, with every descendant.
    virtual void Start();

    int32_t m_state = TIME_SOURCE_ACTIVE;
};

class CConfigurableTimeSource : public CStatefulTimeSource
{
public:
    // In the initial state with no callback: Configure gives it one.
    CConfigurableTimeSource(CTimeSource* parent, int32_t kind = TIME_SOURCE_CONFIGURABLE);
    // Takes the callback holder and the argument copy out of the root
    // container; the children go with it.
    ~CConfigurableTimeSource() override;

    // Validates and stores a configuration (script errors for bad units,
    // callbacks, arguments, repetitions and expiry types), then puts the
    // source and its subtree back to the initial state. False when refused.
    bool Configure(double period, int32_t units, const RValue* callback, const RValue* arguments,
        int64_t repetitions, int32_t expiry);

    void RemoveChild(CTimeSource* source) override;
    CTimeSource* GetParent() override { return m_pParent; }
    void Advance(int64_t delta) override;
    CTimeSource* FindPending() override;
    void MarkDestroyed(bool subtree) override;
    bool DestroyMarked() const override { return m_destroyMark != 0; }
    bool Due() const override { return m_state == TIME_SOURCE_ACTIVE && m_elapsed >= m_period; }
    void Fire() override;
    void Start() override;

    // Remaining repetitions and the elapsed count renewed, state initial.
    void Reset();

    int64_t m_elapsed = 0;
    int64_t m_period = 1;
    uint8_t m_destroyMark = 0;
    CTimeSource* m_pParent;
    TSCallback_GCProxy* m_pCallbackHolder = nullptr;
    RValue m_callback;
    RefDynamicArrayOfRValue* m_pArguments = nullptr;
    RValue** m_pArgumentPointers = nullptr;
    int32_t m_argumentCount = 0;
    int32_t m_units = TIME_SOURCE_SECONDS;
    int64_t m_repetitions = 1;
    int64_t m_repetitionsRemaining = 1;
    int64_t m_repetitionsCompleted = 0;
    int32_t m_expiry = 1;
    uint8_t m_inCallback = 0;

protected:
    // After the last repetition: stopped (configurable) or marked for
    // deletion (self-destroying).
    virtual void Expire();

private:
    void ReleaseCallback();
    void ReleaseArguments();
};

// call_later's sources: active from creation, deleted after their last
// repetition.
class CSelfDestructingTimeSource : public CConfigurableTimeSource
{
public:
    explicit CSelfDestructingTimeSource(CTimeSource* parent);

protected:
    void Expire() override;
};

// Sets the state of the source and of every descendant that has one.
void TimeSource_SetStateTree(CTimeSource* source, int32_t state);
