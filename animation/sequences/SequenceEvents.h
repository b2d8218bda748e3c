// Sequence events: the message and moment keys that a moving head passes
// are queued during the sequence update and dispatched after it (messages
// broadcast as asynchronous "sequence event" maps, moments called on their
// instance); sprite sequences queue "sprite event" messages that the step
// dispatches after the Step events.
#pragma once

#include <cstdint>

class CSequence;
class CSequenceInstance;

// Queue the messages / moments that the instance's head passed in this
// step (from lastHeadPosition to headPosition), with the element that
// shows it.
void SequenceInstance_QueueMessageEvents(CSequenceInstance* instance, CSequence* sequence, int32_t elementId,
                                         float fps);
void SequenceInstance_QueueMomentEvents(CSequenceInstance* instance, CSequence* sequence, int32_t elementId,
                                        float fps);
// The sprite-sequence form: the head moved from previousHead to head in
// direction at the sprite's speed factor; entries carry id (an element or
// instance id).
void Sequence_QueueMessageEvents(CSequence* sequence, int32_t id, float fps, float speedFactor, float direction,
                                 float previousHead, float head);

// Empties the pending messages and moments (the start of the room update).
void Sequence_ClearPendingEvents();
// Broadcasts the pending messages, then calls the pending moments (the
// end of the room update).
void Sequence_DispatchMessages();
void Sequence_DispatchMoments();
// Broadcasts / empties the pending sprite-sequence messages.
void Sprite_DispatchSequenceMessages();
void Sprite_ClearSequenceMessages();

// Frees the pending lists (shutdown).
void Sequence_FreeCaches();
