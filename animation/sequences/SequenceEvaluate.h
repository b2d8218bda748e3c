// The per-step update of sequence instances: the head advance by speed,
// speed type and loop mode, and the evaluation of a sequence's track tree
// into the instance's evaluation nodes, whose drivers then move what the
// tracks drive.
#pragma once

#include <cstdint>

class CRoom;
class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class TrackEvalNode;
class ZqObjectBase;
struct CLayerSequenceElement;

// What a walk of one sequence's tracks shares: the element that shows the
// outermost sequence, the sequence whose tracks are walked (a nested one
// inside sequence tracks) with the head on its own clock, and the instance.
struct SequenceEvalContext
{
    CLayerSequenceElement* element;
    CSequence* sequence;
    CSequenceInstance* instance;
    float head;
    float previousHead;
    float direction;
};

// Wraps a head by the sequence's loop mode: play once clamps (and finishes
// at the end it runs into), loop takes the floored modulo, ping-pong
// reflects and turns the direction. finished is cleared first; wrapped is
// only ever set.
void Sequence_ApplyLoopMode(const CSequence* sequence, float* head, float* direction, bool* finished, bool* wrapped);

// Builds T(-ox, -oy) x S(sx, sy) x R(angle) x T(px, py) (row vectors, the
// left factor applies first).
void Sequence_BuildTransform(float out[16], float ox, float oy, float sx, float sy, float angle, float px, float py);

namespace SequenceManager
{
// The step's update of every sequence element of the room, then the
// dispatch of the messages and moments the heads passed.
void UpdateRoom(CRoom* room);
// One element: the first update's bindings, the advance (unless hold), the
// evaluation, the events passed (unless hold) and the release on finishing.
void UpdateElement(CLayerSequenceElement* element, bool hold);
// Evaluates a sibling list of tracks into the nodes from *slot on (owned by
// slotOwner for the collector), under parent (null at the top).
void EvaluateTrackList(const SequenceEvalContext& context, TrackEvalNode** slot, ZqObjectBase* slotOwner,
                       TrackEvalNode* parent, const float world[16], CSequenceBaseTrack* parentTrack,
                       CSequenceBaseTrack* first, bool force);
// Lets go of and destroys what the instance drives, then removes it from
// the instance table.
void DestroyInstance(CSequenceInstance* instance);
} // namespace SequenceManager
