// Sprites whose frames a sequence of their own plays: the frame at a head,
// and the per-step advance of a sprite user's head.
#pragma once

#include "graphics/sprites/SpriteSequenceReader.h"

#include <cstdint>
#include <vector>

class CSequence;
class CSequenceSpriteFramesTrack;
struct CLayerSpriteElement;
class CSprite;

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

// A sprite element on a layer whose sprite plays the sequence: its head moves
// by step and is wrapped by the loop mode, it shows the frame of the
// sprite-frames key that covers the head (-1 where none does), and the
// messages passed are queued under the element's id.
void SpriteSequence_StepElement(CLayerSpriteElement* element, CSequence* sequence, float step, double fps);
// The head of a sprite user for an image index: when the sprite's sequence
// starts with a frames track that has keyframes, *index is wrapped by their
// count and *head set that far into keyframe floor(*index); false, nothing
// changed, otherwise.
bool SpriteSequence_HeadAtIndex(const CSprite* sprite, float* index, float* head);

// The messages of the sequence's message track, one per message of each key
// in key order; false when the track holds none.
bool SpriteSequence_Messages(const CSequence* sequence, std::vector<SpriteSequenceMessage>& out);
// The keys of the sequence's frames track (frame, length, image index);
// false without that track.
bool SpriteSequence_FrameKeys(const CSequence* sequence, std::vector<SpriteSequenceFrame>& out);
