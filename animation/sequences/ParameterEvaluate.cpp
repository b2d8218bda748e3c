// The evaluation of a track's parameter child tracks into its evaluation
// node, with creation tracks applied once per node.
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackEvalNode.h"

namespace
{
// Kept out of creationMask, because each evaluation zeroes the node's origin first. If the bit
// stayed, a creation origin would be applied once and then be lost on the next evaluation.
constexpr uint32_t kOriginBit = ParameterBit(PARAM_ORIGIN);

// Bool and string tracks carry no channel values to evaluate.
bool CarriesValues(const CSequenceBaseTrack* track)
{
    return track->type == SEQUENCE_TRACK_REAL || track->type == SEQUENCE_TRACK_COLOUR;
}

// Channel c of a real track into out; untouched when it yields nothing.
void Real(CSequenceParameterTrack* track, int32_t channel, float head, float length, float& out)
{
    ParameterValue value;
    // When the track yields nothing, the node keeps the value it already had.
    if (track->EvaluateChannel(channel, head, length, &value))
        out = value.real;
}

// The low byte comes out first: 0xFF0000FF gives {1, 0, 0, 1}, opaque red.
void UnpackColour(uint32_t colour, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = static_cast<float>((colour >> (8 * c)) & 0xFFu) / 255.0f;
}

// A colour from a colour track (packed) or a real track (one channel per
// component, red first).
void Colour(CSequenceParameterTrack* track, float head, float length, uint32_t fallback, float out[4])
{
    if (track->type == SEQUENCE_TRACK_REAL)
    {
        // A component without a value keeps what the node held; the fallback serves only the
        // packed path below.
        for (int c = 0; c < 4; ++c)
            Real(track, c, head, length, out[c]);
        return;
    }
    ParameterValue value;
    UnpackColour(track->EvaluateChannel(0, head, length, &value) ? value.colour : fallback, out);
}

// The integral of image speed since the start of the graphic or instance
// key under the head; -1 without one.
float FramePosition(CSequenceBaseTrack* owner, CSequenceParameterTrack* track, float head, float length)
{
    if (owner->type != SEQUENCE_TRACK_GRAPHIC && owner->type != SEQUENCE_TRACK_INSTANCE)
        return -1.0f;
    IKeyframeStore* store = owner->GetLinkedKeyframeStore();
    const int32_t key = store != nullptr ? store->FindKeyAt(head, length) : -1;
    float area = 0.0f;
    // A constant speed of 2 with the key at frame 10 and the head at 25 gives 30. Areas are never
    // negative, so -1 can't be mistaken for one.
    if (key < 0 || !track->IntegrateChannel(0, store->At(key)->frame, head, &area))
        return -1.0f;
    return area;
}

void Apply(CSequenceBaseTrack* owner, CSequenceParameterTrack* track, int32_t id, float head, float length,
           TrackEvalNode* node)
{
    // A colour track fills only ParameterValue::colour, so its real member would read as 0. Cases
    // guarded by this flag leave the node's field alone instead.
    const bool real = track->type == SEQUENCE_TRACK_REAL;
    switch (id)
    {
    case PARAM_GAIN: if (real) Real(track, 0, head, length, node->gain); break;
    case PARAM_PITCH: if (real) Real(track, 0, head, length, node->pitch); break;
    case PARAM_FALLOFF: if (real) Real(track, 0, head, length, node->falloff); break;
    case PARAM_ROTATION: Real(track, 0, head, length, node->rotation); break;
    case PARAM_BLEND_ADD: Colour(track, head, length, 0u, node->coloradd); break;
    case PARAM_BLEND_MULTIPLY: Colour(track, head, length, 0xFFFFFFFFu, node->colormultiply); break;
    case PARAM_POSITION:
        Real(track, 0, head, length, node->posx);
        Real(track, 1, head, length, node->posy);
        break;
    case PARAM_SCALE:
        Real(track, 0, head, length, node->scalex);
        Real(track, 1, head, length, node->scaley);
        break;
    case PARAM_ORIGIN:
        Real(track, 0, head, length, node->xorigin);
        Real(track, 1, head, length, node->yorigin);
        break;
    case PARAM_IMAGE_SPEED:
        if (!real)
            break;
        // This must come before FramePosition: evaluating builds the cached row that
        // IntegrateChannel reads but doesn't build itself.
        Real(track, 0, head, length, node->imagespeed);
        node->valueFlags |= NODE_IMAGE_SPEED_SET;
        node->framePosition = FramePosition(owner, track, head, length);
        break;
    case PARAM_IMAGE_INDEX:
        if (!real)
            break;
        Real(track, 0, head, length, node->imageindex);
        node->valueFlags |= NODE_IMAGE_INDEX_SET;
        break;
    case PARAM_FRAME_SIZE:
        if (!real)
            break;
        Real(track, 0, head, length, node->frameSizeX);
        Real(track, 1, head, length, node->frameSizeY);
        break;
    case PARAM_CHARACTER_SPACING: if (real) Real(track, 0, head, length, node->characterSpacing); break;
    case PARAM_LINE_SPACING: if (real) Real(track, 0, head, length, node->lineSpacing); break;
    case PARAM_PARAGRAPH_SPACING: if (real) Real(track, 0, head, length, node->paragraphSpacing); break;
    default: break;
    }
}
} // namespace

int32_t CSequenceBaseTrack::GetLinkedKeyframeCount()
{
    IKeyframeStore* store = GetLinkedKeyframeStore();
    return store != nullptr ? store->GetKeyframeCount() : 0;
}

// Two masks steer the pass. setMask starts empty and records the parameters handled in this
// evaluation, while creationMask lasts between evaluations and records those a creation track has
// already supplied.
void CSequenceBaseTrack::EvaluateParameters(float head, float length, TrackEvalNode* node, uint32_t parentMask)
{
    node->xorigin = 0.0f;
    node->yorigin = 0.0f;
    node->setMask = 0;
    node->valueFlags = 0;
    // A bit missing from parentMask is dropped here too, so the creation track behind it is
    // applied again.
    node->creationMask &= parentMask & ~kOriginBit;
    for (CSequenceBaseTrack* child = subTracks; child != nullptr; child = child->next)
    {
        if (!CarriesValues(child) || !child->IsEnabled())
            continue;
        const int32_t id = child->builtinName;
        // Id 0 means that the name selects no parameter; the upper limit keeps one bit per id
        // within a 32-bit mask.
        if (id <= 0 || id > 31)
            continue;
        const uint32_t bit = ParameterBit(id);
        // An ordinary track withdraws the creation mark and is applied on each evaluation. A
        // creation track is applied and marked the first time, then skipped while the mark stands.
        if (!child->isCreationTrack)
            node->creationMask &= ~bit;
        else if ((node->creationMask & bit) != 0)
            continue;
        else if ((node->setMask & bit) == 0)
            node->creationMask |= bit;
        // A creation track leaves what an earlier track of this evaluation set.
        if (!child->isCreationTrack || (node->setMask & bit) == 0)
            Apply(this, static_cast<CSequenceParameterTrack*>(child), id, head, length, node);
        node->setMask |= bit;
    }
    // The loop may have marked origin or a parameter that parentMask lacks, so the same limit is
    // applied again before the mask is kept for the next evaluation.
    node->creationMask &= parentMask & ~kOriginBit;
}
