// The evaluation node of one track occurrence of a sequence instance: the
// parameter values the track's parameter tracks gave at the last evaluated
// head, its local matrix, what its driver found, and its place in the node
// tree. Nodes are made on first evaluation and reused every step.
#pragma once

#include "animation/sequences/CSequenceBaseClass.h"

class CSequence;
class CSequenceBaseTrack;

// Value flags.
enum TrackEvalNodeFlag : uint8_t
{
    NODE_XORIGIN_SET_BY_SCRIPT = 1,
    NODE_YORIGIN_SET_BY_SCRIPT = 2,
    NODE_IMAGE_SPEED_SET = 4,
    NODE_IMAGE_INDEX_SET = 8,
};

// Parameter ids of parameter tracks; a track's mask bit is 1 << id.
enum SequenceParameterId : int32_t
{
    PARAM_GAIN = 5,
    PARAM_PITCH = 6,
    PARAM_FALLOFF = 7,
    PARAM_ROTATION = 8,
    PARAM_BLEND_ADD = 9,
    PARAM_BLEND_MULTIPLY = 10,
    PARAM_MASK = 12,
    PARAM_SUBJECT = 13,
    PARAM_POSITION = 14,
    PARAM_SCALE = 15,
    PARAM_ORIGIN = 16,
    PARAM_IMAGE_SPEED = 17,
    PARAM_IMAGE_INDEX = 18,
    PARAM_FRAME_SIZE = 20,
    PARAM_CHARACTER_SPACING = 21,
    PARAM_LINE_SPACING = 22,
    PARAM_PARAGRAPH_SPACING = 23,
};

constexpr uint32_t ParameterBit(int32_t id)
{
    return 1u << id;
}

class TrackEvalNode : public CSequenceBaseClass
{
public:
    TrackEvalNode();

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;

    CSequenceBaseTrack* track = nullptr;
    float matrix[16]; // local, row-major, row vectors
    float lastHead = -1.0f;
    uint8_t valueFlags = 0;
    uint32_t creationMask = 0;
    uint32_t setMask = 0;
    float posx = 0.0f, posy = 0.0f;
    float rotation = 0.0f;
    float scalex = 1.0f, scaley = 1.0f;
    float colormultiply[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float coloradd[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float xorigin = 0.0f, yorigin = 0.0f;
    float gain = 1.0f, pitch = 1.0f, falloff = 0.0f;
    float imageindex = 0.0f, imagespeed = 1.0f;
    float framePosition = -1.0f;
    // What the track's driver found.
    int32_t spriteIndex = -1;
    int32_t emitterIndex = -1;
    int32_t soundIndex = -1;
    int32_t instanceID = -4;
    CSequence* sequence = nullptr;
    int32_t sequenceID = -1;
    float frameSizeX = 0.0f, frameSizeY = 0.0f;
    float characterSpacing = 0.0f, lineSpacing = 0.0f, paragraphSpacing = 0.0f;
    TrackEvalNode* next = nullptr;
    TrackEvalNode* parent = nullptr;
    TrackEvalNode* firstChild = nullptr;
};
