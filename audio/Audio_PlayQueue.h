// Play queues: one voice playing byte-buffer stretches one after another.
// Each stretch becomes a buffer sound; when the mixer has played it, it is
// freed and its byte buffer is handed back to game code in an event. Queue
// ids are 200000 + slot.
#pragma once

#include "base/containers/cArray.h"

#include <cstdint>

class CNoise;
class cAudio_Sound;

extern cOwningArrayDelete<cAudio_Sound*> g_AudioPlayQueues;

// format: buffer data kind 1 (u8) or 4 (s16); channels: 0 mono, 1 stereo,
// 2 positioned (mono). Returns the id, or -1.
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
// Queues the stretch on the queue's voice (made, not played, by the first
// call); returns the voice's id, or -1.
int32_t Audio_QueueSound(int32_t queue, int32_t buffer, int32_t offset, int32_t length);
// Hands back every queued stretch, stops the voice and deletes the queue:
// 1, or 0 for an id that names no queue.
int32_t Audio_FreePlayQueue(int32_t id);
// Frees the buffer sounds of the voice's processed buffers and posts one
// event for each.
void Audio_ReturnQueueBuffers(CNoise* voice, int32_t queueId, bool shutdown);
// The per-frame pass over every queue's voice.
void Audio_ServiceQueues();
