// Sprites whose frames a sequence of their own plays: the frame at a head,
// and the per-step advance of a sprite user's head.
#pragma once

#include <cstdint>

class CSequence;
class CSequenceSpriteFramesTrack;

// The sequence's first track when it is a sprite-frames track, else null.
CSequenceSpriteFramesTrack* SpriteSequence_FramesTrack(const CSequence* sequence);

// Where the first key of the frames track starts; -1 without such a key.
float SpriteSequence_FirstFrameKeyStart(const CSequence* sequence);

// Advances a sprite user's head by imageSpeed x speedFactor x the
// sequence's speed (per second speeds divided by fps), wraps it by the loop
// mode and, when the first track gives frames, sets *imageIndex to the frame
// at the new head. The messages passed are queued under id. True when the
// head wrapped or finished (the user's Animation End).
bool SpriteSequence_Advance(CSequence* sequence, float* head, float imageSpeed, float speedFactor, float fps,
                            int32_t id, float* imageIndex);
