// The time-source tree of the run: three built-in roots (id 0 real time,
// id 1 the game step, id 2 real time for call_later), the frame's and the
// step's calls into it, lookup, creation, state changes and destruction.
#pragma once

#include <cstdint>

class CTimeSource;
class CConfigurableTimeSource;
struct RValue;

constexpr int32_t TIME_SOURCE_ROOT_REAL = 0;
constexpr int32_t TIME_SOURCE_ROOT_GAME = 1;
constexpr int32_t TIME_SOURCE_ROOT_CALL_LATER = 2;

// Adds real time to the two built-in real-time roots.
void TimeSources_AdvanceRealTime(int64_t us);
// The step's time-source stage: hands the real time on, advances the game
// root by the step delta and fires what is due.
void TimeSources_Tick(int64_t stepDelta);

// A built-in root (0, 1 or 2); made with the others on first use.
CTimeSource* TimeSource_Root(int32_t id);
// A source of the trees of roots 0 and 1 (the roots included), or null;
// sources marked destroyed count as absent.
CTimeSource* TimeSource_Find(int32_t id);
// The same within root 2's tree, the call_later sources.
CTimeSource* TimeSource_FindCallLater(int32_t id);

// A configured source appended to the parent's children, in the initial
// state; null when the configuration is refused.
CConfigurableTimeSource* TimeSource_CreateConfigurable(CTimeSource* parent, double period, int32_t units,
    const RValue* callback, const RValue* arguments, int64_t repetitions, int32_t expiry);
// A self-destroying source, active at once: one repetition, or without end
// when repeating.
CConfigurableTimeSource* TimeSource_CreateSelfDestructing(CTimeSource* parent, double period, int32_t units,
    const RValue* callback, bool repeat);

// State changes of a source and its subtree; Reset acts on configurable
// sources only.
void TimeSource_Pause(CTimeSource* source);
void TimeSource_Resume(CTimeSource* source);
void TimeSource_Reset(CTimeSource* source);
void TimeSource_Stop(CTimeSource* source);
void TimeSource_Start(CTimeSource* source);

// Removes and deletes the source (with its subtree; a root keeps itself and
// loses its children), or, while a source of its subtree is inside its
// callback, only marks it (with its subtree when asked) for the next walk.
void TimeSource_Destroy(CTimeSource* source, bool subtree);

// Sources in the three trees, roots excluded.
int32_t TimeSources_Count();
