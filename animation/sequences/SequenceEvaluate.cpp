/*
 * Moves the head of each sequence instance and turns its tracks into a lasting tree of evaluation
 * nodes. UpdateRoom empties the event queues, updates the sequence elements, and dispatches the
 * queued messages and moments only once all elements are done. For an element the head advances
 * and is wrapped first, then EvaluateTrackList recurses with world matrices passed down and runs
 * the drivers, and last the passed keys are queued. Node values are recomputed only when the head
 * moved or a parent was recomputed, while world matrices and drivers run each time.
 */
#include "animation/sequences/SequenceEvaluate.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/TrackDrivers.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/support/MathUtil.h"
#include "base/time/FrameClock.h"
#include "graphics/backend/Matrices.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"

#include <cmath>

namespace
{
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool IsParameterTrack(const CSequenceBaseTrack* track)
{
    return track->type >= SEQUENCE_TRACK_REAL && track->type <= SEQUENCE_TRACK_STRING;
}

// Parameters that only the parent set are copied; those the node set too
// combine with the parent's (multiplied or added); the rest stay.
void CombineWithParent(TrackEvalNode* node, const TrackEvalNode* parent)
{
    // Taken before the masks are merged; afterwards a bit the parent set would look like the
    // node's own and parentOnly would never hold.
    const uint32_t own = node->setMask;
    const uint32_t inherited = parent->setMask;
    node->setMask |= inherited;
    auto parentOnly = [&](int32_t id) { return (inherited & ParameterBit(id)) != 0 && (own & ParameterBit(id)) == 0; };
    auto ownSet = [&](int32_t id) { return (own & ParameterBit(id)) != 0; };
    // Gain 0.5 under a parent gain of 0.8 gives 0.4; if only the parent set it, the node gets 0.8.
    // The parent's value also takes part when only the node set the parameter.
    auto multiply = [&](int32_t id, float& value, float from) {
        if (parentOnly(id))
            value = from;
        else if (ownSet(id))
            value *= from;
    };
    auto add = [&](int32_t id, float& value, float from) {
        if (parentOnly(id))
            value = from;
        else if (ownSet(id))
            value += from;
    };
    for (int c = 0; c < 4; ++c)
    {
        multiply(PARAM_BLEND_MULTIPLY, node->colormultiply[c], parent->colormultiply[c]);
        add(PARAM_BLEND_ADD, node->coloradd[c], parent->coloradd[c]);
    }
    multiply(PARAM_GAIN, node->gain, parent->gain);
    multiply(PARAM_PITCH, node->pitch, parent->pitch);
    multiply(PARAM_FALLOFF, node->falloff, parent->falloff);
    multiply(PARAM_IMAGE_SPEED, node->imagespeed, parent->imagespeed);
    add(PARAM_IMAGE_INDEX, node->imageindex, parent->imageindex);
}

void BuildLocalMatrix(TrackEvalNode* node, const TrackEvalNode* parent, const CSequenceBaseTrack* parentTrack)
{
    Sequence_BuildTransform(node->matrix, node->xorigin, node->yorigin, node->scalex, node->scaley, node->rotation,
                            node->posx, node->posy);
    if (parent == nullptr)
        return;
    // The parent's matrix subtracts its origin, so adding it here makes the child's position count
    // from the parent's pivot: with parent xorigin 16 and posx 100, unscaled and unrotated, a
    // child at 0 becomes 16, and 16 - 16 + 100 = 100.
    if (parentTrack == nullptr || (parentTrack->traits & 1) == 0)
    {
        node->matrix[12] += parent->xorigin;
        node->matrix[13] += parent->yorigin;
    }
    CombineWithParent(node, parent);
}

TrackEvalNode* TakeNode(TrackEvalNode** slot, ZqObjectBase* owner, TrackEvalNode* parent)
{
    // A node is made once per slot and then kept; the barrier tells the collector about the new
    // reference from owner.
    if (*slot == nullptr)
    {
        auto* node = new TrackEvalNode();
        node->parent = parent;
        *slot = node;
        GC_WriteBarrier(owner, node);
    }
    return *slot;
}

void RunDriver(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
               CSequenceBaseTrack* track, bool evaluated)
{
    switch (track->type)
    {
    case SEQUENCE_TRACK_AUDIO: SequenceManager::EvaluateAudioTrack(context, node, world, track); break;
    case SEQUENCE_TRACK_SEQUENCE: SequenceManager::EvaluateSequenceTrack(context, node, world, track, false, evaluated); break;
    case SEQUENCE_TRACK_INSTANCE: SequenceManager::EvaluateInstanceTrack(context, node, world, track); break;
    case SEQUENCE_TRACK_PARTICLE: SequenceManager::EvaluateParticleTrack(context, node, world, track); break;
    default: break;
    }
}

void RootMatrix(float out[16], const CSequence* sequence, const CLayerSequenceElement* element)
{
    const float layerX = element->layer != nullptr ? element->layer->x : 0.0f;
    const float layerY = element->layer != nullptr ? element->layer->y : 0.0f;
    const bool plain = sequence->xorigin == 0.0f && sequence->yorigin == 0.0f && element->x == 0.0f &&
                       element->y == 0.0f && element->angle == 0.0f && element->xscale == 1.0f &&
                       element->yscale == 1.0f && layerX == 0.0f && layerY == 0.0f;
    if (plain)
        Matrix_Identity(out);
    else
        Sequence_BuildTransform(out, sequence->xorigin, sequence->yorigin, element->xscale, element->yscale,
                                element->angle, layerX + element->x, layerY + element->y);
}

bool ShouldUpdate(const CLayerSequenceElement* element, const CSequenceInstance* instance, bool hold)
{
    // A pending change forces an update even when held, paused or finished; otherwise a paused
    // instance gets just the one update that starts it.
    if (element->changeFlags != 0)
        return true;
    return !hold && !instance->finished && (!instance->paused || !instance->started);
}
} // namespace

void Sequence_BuildTransform(float out[16], float ox, float oy, float sx, float sy, float angle, float px, float py)
{
    const float a = angle * kDegToRad;
    const float c = angle == 0.0f ? 1.0f : std::cos(a);
    const float s = angle == 0.0f ? 0.0f : std::sin(a);
    Matrix_Identity(out);
    // At 90 degrees and scale 1 the point (1, 0) maps to (0, -1), a counter-clockwise turn where y
    // points down.
    out[0] = sx * c;
    out[1] = -sx * s;
    out[4] = sy * s;
    out[5] = sy * c;
    // Chosen so that (ox, oy) lands on (px, py): unrotated, with ox 8, sx 2 and px 100 the offset
    // is 84, and 8 * 2 + 84 = 100.
    out[12] = -ox * out[0] - oy * out[4] + px;
    out[13] = -ox * out[1] - oy * out[5] + py;
}

void Sequence_ApplyLoopMode(const CSequence* sequence, float* head, float* direction, bool* finished, bool* wrapped)
{
    *finished = false;
    const float length = sequence->length;
    switch (sequence->loopmode)
    {
    case SEQUENCE_PLAY_ONCE:
        if (*head <= 0.0f)
        {
            *head = 0.0f;
            // Only running into this end finishes the sequence; a head resting at 0 with a forward
            // direction is about to start.
            if (*direction < 0.0f)
                *finished = *wrapped = true;
        }
        else if (*head >= length)
        {
            *head = length;
            if (*direction > 0.0f)
                *finished = *wrapped = true;
        }
        break;
    case SEQUENCE_LOOP:
        // The end is exclusive: with length 60, a head of 60 becomes 0, 62.5 becomes 2.5 and -3
        // becomes 57.
        if (*head < 0.0f || *head >= length)
        {
            *wrapped = true;
            *head = Math_WrapF(*head, length);
        }
        break;
    case SEQUENCE_PING_PONG:
        // A sequence without length has nothing to bounce between.
        if ((*head < 0.0f || *head >= length) && length > 0.0f)
        {
            if (*head < 0.0f)
                *head = -*head;
            // Odd counts run backwards: with length 60, head 70 gives 1 bounce and rest 10, so 50
            // going back; 130 gives 2 bounces, so 10 going forward.
            const auto bounces = static_cast<int64_t>(*head / length);
            const float rest = Math_WrapF(*head, length);
            if (bounces % 2 != 0)
            {
                *head = length - rest;
                *direction = -1.0f;
            }
            else
            {
                *head = rest;
                *direction = 1.0f;
            }
            *wrapped = true;
        }
        break;
    default:
        break;
    }
}

void SequenceManager::UpdateRoom(CRoom* room)
{
    // Empties what the previous step left, as dispatching does not clear the lists.
    Sequence_ClearPendingEvents();
    if (room != nullptr)
    {
        // By index: an update may run scripts that add or remove elements.
        for (size_t i = 0; i < room->m_sequenceElements.size(); ++i)
        {
            CLayerElement* element = Layer_FindElement(room, room->m_sequenceElements[i], nullptr);
            if (element != nullptr && element->type == LAYER_ELEMENT_SEQUENCE)
                UpdateElement(static_cast<CLayerSequenceElement*>(element), false);
        }
    }
    Sequence_DispatchMessages();
    Sequence_DispatchMoments();
}

void SequenceManager::UpdateElement(CLayerSequenceElement* element, bool hold)
{
    CSequenceInstance* instance = GetInstance(element->instanceId);
    if (instance == nullptr || !ShouldUpdate(element, instance, hold))
        return;
    const auto fps = static_cast<float>(FrameClock_GetFPS(&g_GameClock));
    instance->wrapped = false;
    const TrackPathScope scope;
    CSequence* sequence = instance->Sequence();
    if (!instance->started)
    {
        if (sequence != nullptr)
        {
            SequenceTrackPath_Push(sequence);
            const int32_t layerId = element->layer != nullptr ? element->layer->id : -1;
            // Filter -1 replaces nothing; this call only creates instances for keys that have
            // none.
            instance->BindInstances(sequence->tracks, -1, -1, layerId);
            instance->CreateAudioEmitters(sequence->tracks);
            SequenceTrackPath_Pop();
        }
        instance->started = true;
    }
    if (sequence == nullptr)
        return;
    SequenceTrackPath_Push(sequence);
    const bool advance = !hold && !instance->paused && !instance->finished;
    // Copied even when the head stands still, which makes the step cover no distance.
    instance->lastHeadPosition = instance->headPosition;
    if (advance)
    {
        // A speed of 30 per second at 60 fps is 0.5 frames a step; with speedScale 2 and direction
        // -1 the head moves by -1.
        float speed = sequence->playbackSpeed;
        if (sequence->playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND)
            speed /= fps;
        instance->headPosition += instance->speedScale * instance->headDirection * speed;
    }
    bool finishedNow = false;
    bool wrappedNow = false;
    // Runs without an advance too, so a head placed from elsewhere is brought into range and
    // finished is worked out anew.
    Sequence_ApplyLoopMode(sequence, &instance->headPosition, &instance->headDirection, &finishedNow, &wrappedNow);
    instance->wrapped = wrappedNow;

    float root[16];
    RootMatrix(root, sequence, element);
    const SequenceEvalContext context{element,  sequence, instance, instance->headPosition, instance->lastHeadPosition,
                                      instance->headDirection};
    EvaluateTrackList(context, &instance->activeTracks, instance, nullptr, root, nullptr, sequence->tracks, false);

    // Queued after the loop mode ran, because the search for passed keys needs the wrapped flag
    // and the wrapped head.
    if (advance)
    {
        SequenceInstance_QueueMessageEvents(instance, sequence, element->id, fps);
        SequenceInstance_QueueMomentEvents(instance, sequence, element->id, fps);
    }
    if (finishedNow)
    {
        instance->DetachInstances();
        instance->StopVoices();
    }
    instance->finished = finishedNow;
    // Cleared last, so one change brings one forced update.
    element->changeFlags = 0;
}

void SequenceManager::EvaluateTrackList(const SequenceEvalContext& context, TrackEvalNode** slot,
                                        ZqObjectBase* slotOwner, TrackEvalNode* parent, const float world[16],
                                        CSequenceBaseTrack* parentTrack, CSequenceBaseTrack* first, bool force)
{
    for (CSequenceBaseTrack* track = first; track != nullptr; track = track->next)
    {
        // Skipped tracks use up no slot, so nodes follow the order of the active tracks, and one
        // may serve a different track after a track is switched on or off.
        if (IsParameterTrack(track) || !track->IsEnabled())
            continue;
        SequenceTrackPath_Push(track);
        TrackEvalNode* node = TakeNode(slot, slotOwner, parent);
        if (node->track != track)
        {
            node->track = track;
            GC_WriteBarrier(node, track);
        }
        // A child builds on its parent's values, so recomputing a parent forces its whole subtree.
        const bool evaluate = force || node->lastHead != context.head;
        if (evaluate)
        {
            // Bits the parent left unset plus those in its creationMask; at the top all bits. In
            // the low four bits, setMask 0110 and creationMask 0010 give 1011.
            const uint32_t parentMask = parent != nullptr ? (~parent->setMask | parent->creationMask) : ~0u;
            track->EvaluateParameters(context.head, context.sequence->length, node, parentMask);
            node->lastHead = context.head;
        }
        // The origin of a sprite or nested sequence goes into the node's
        // origin before the matrix is built; it is added only after the reset
        // of a fresh evaluation, so that it is never counted twice.
        if (track->type == SEQUENCE_TRACK_GRAPHIC)
            EvaluateGraphicTrack(context, node, world, track, evaluate);
        else if (track->type == SEQUENCE_TRACK_SEQUENCE && evaluate)
            EvaluateSequenceTrack(context, node, world, track, true);
        // Only after a fresh evaluation: CombineWithParent multiplies and adds in place, so a
        // second run on the same values would apply the parent twice.
        if (evaluate)
            BuildLocalMatrix(node, parent, parentTrack);
        float nodeWorld[16];
        // Redone even for kept values, since the element or its layer may have moved while the
        // head stood still.
        Matrix_Multiply(nodeWorld, node->matrix, world);
        RunDriver(context, node, nodeWorld, track, evaluate);
        if (track->subTracks != nullptr)
            EvaluateTrackList(context, &node->firstChild, node, node, nodeWorld, track, track->subTracks, evaluate);
        // The next sibling hangs off this node, which therefore becomes the owner named to the
        // write barrier.
        slot = &node->next;
        slotOwner = node;
        SequenceTrackPath_Pop();
    }
}

void SequenceManager::DestroyInstance(CSequenceInstance* instance)
{
    if (instance == nullptr)
        return;
    instance->ReleaseAll();
    RemoveInstance(instance);
}
