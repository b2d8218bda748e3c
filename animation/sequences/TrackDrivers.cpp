/*
 * Applies the tracks of a sequence to nodes, nested sequences, voices, instances and particle
 * systems, based on the head in the evaluation context. The graphic, audio, instance and particle
 * drivers look up the key under the head; the sequence driver searches the range the head passed
 * and then tests those keys against the head. The audio and instance drivers walk the whole store,
 * so that keys the head has left are silenced or hidden. They push each key on the track path
 * first, because the lookup of its voice or instance takes no key argument.
 */
#include "animation/sequences/TrackDrivers.h"

#include "animation/particles/ParticleRecords.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleUpdate.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SpriteSequence.h"
#include "animation/sequences/TrackEvalNode.h"
#include "audio/AudioPlayRequest.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/Audio_VoiceParams.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/instances/InstanceImage.h"
#include "world/instances/InstanceMotion.h"
#include "world/rooms/CLayer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRadToDeg = 57.295776f;
constexpr uint32_t kWhite = 0xFFFFFFu;

// The key under the head of the walked sequence, or -1.
int32_t KeyAtHead(IKeyframeStore* store, const SequenceEvalContext& context)
{
    // A null store also yields -1, so callers can test the index alone before they touch the
    // store.
    return store != nullptr ? store->FindKeyAt(context.head, context.sequence->length) : -1;
}

// Calls visit(index, keyframe, key) with keyframe and key pushed on the path.
template <typename Visit>
void ForEachPushedKey(IKeyframeStore* store, Visit visit)
{
    for (int32_t i = 0; i < store->count; ++i)
    {
        KeyframeBase* keyframe = store->At(i);
        keyframe->channels->ForEach([&](ChannelMap::Element& e) {
            if (e.value == nullptr)
                return;
            // The two pushes and two pops must stay balanced around the visit. An early return
            // inside a visitor leaves just the visitor, so the pops still run.
            SequenceTrackPath_Push(keyframe);
            SequenceTrackPath_Push(e.value);
            visit(i, keyframe, e.value);
            SequenceTrackPath_Pop();
            SequenceTrackPath_Pop();
        });
    }
}

// The span of key index: its length, or for a stretch key the distance to
// the next key (to the end of the sequence for the last).
float StretchSpan(const IKeyframeStore* store, int32_t index, float length)
{
    // A stretch key at frame 20 followed by one at 50 spans 30 frames; as the last key of a
    // 120-frame sequence it spans 100. Its stored length is ignored in both cases.
    const KeyframeBase* key = store->At(index);
    if (!key->stretch)
        return key->length;
    const float next = index + 1 < store->count ? store->At(index + 1)->frame : length;
    return next - key->frame;
}

// Converts both outer heads to the nested sequence's clock, then runs the nested tracks as
// children of the node. The caller must have pushed the keyframe, key and nested sequence on the
// path beforehand.
void EvaluateNested(const SequenceEvalContext& context, TrackEvalNode* node, const float world[16],
                    CSequenceBaseTrack* track, CSequence* nested, float start, float span, bool force)
{
    node->sequenceID = nested->index;
    node->sequence = nested;
    // The node now refers to another collected object, which the collector has to learn about
    // after the store.
    GC_WriteBarrier(node, nested);
    const CSequence& outer = *context.sequence;
    float rate = 1.0f;
    // An outer speed of zero keeps the rate at 1, which also avoids the division below.
    if (outer.playbackSpeed != 0.0f)
    {
        rate = nested->playbackSpeed;
        if (outer.playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND)
            rate /= outer.playbackSpeed;
    }
    // The clamp holds the local head inside the key. With an outer speed of 30 per second, a
    // nested speed of 15 and a key starting at 20, head 40 becomes (40 - 20) * 0.5 = 10.
    float head = (std::clamp(context.head, start, start + span) - start) * rate;
    const float previous = (std::clamp(context.previousHead, start, start + span) - start) * rate;
    // Taken from the movement of the outer head rather than from the context's direction; equal
    // heads count as forwards.
    float direction = context.head < context.previousHead ? -1.0f : 1.0f;
    bool finished = false;
    bool wrapped = false;
    Sequence_ApplyLoopMode(nested, &head, &direction, &finished, &wrapped);
    // The element and instance stay those of the outer sequence, so nested audio, instance and
    // particle tracks find their voices and bindings in the same sequence instance.
    const SequenceEvalContext local{context.element, nested, context.instance, head, previous, direction};
    SequenceManager::EvaluateTrackList(local, &node->firstChild, node, node, world, track, nested->tracks, force);
}

// A head of the walked sequence on the clock of the sprite's own sequence:
// its place in the graphic key, at the sprite sequence's rate, wrapped.
float SpriteClock(const CSequence* own, const TrackEvalNode* node, const IKeyframeStore* store, int32_t index,
                  float head, float direction)
{
    // The index must be a valid key of the store; the caller rules out -1.
    const KeyframeBase* key = store->At(index);
    const float span = store->GetKeySpan(index, own->length);
    const float rate = own->playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND
                           ? 1.0f
                           : static_cast<float>(FrameClock_GetFPS(&g_GameClock));
    float local = (std::clamp(head, key->frame, key->frame + span) - key->frame) * rate;
    // With an image speed set, the node's frame position replaces the distance of the head into
    // the key. A negative position keeps the distance computed from the head.
    if ((node->valueFlags & NODE_IMAGE_SPEED_SET) != 0 && node->framePosition >= 0.0f)
        local = node->framePosition * rate;
    bool finished = false;
    bool wrapped = false;
    // The direction is a by-value parameter, so a change made here does not affect the second
    // conversion or the caller.
    Sequence_ApplyLoopMode(own, &local, &direction, &finished, &wrapped);
    return local;
}

// The messages of the sprite's own sequence that the key's play passed.
void QueueSpriteMessages(const SequenceEvalContext& context, const TrackEvalNode* node, const IKeyframeStore* store,
                         const CSprite* sprite)
{
    CSequence* own = sprite->sequence;
    // Nothing is queued when the node's image index is set, when the sprite has fewer than two
    // frames, or when its sequence does not begin with a frames track. The last test also copes
    // with a null sequence.
    if ((node->valueFlags & NODE_IMAGE_INDEX_SET) != 0 || sprite->frameCount < 2 ||
        SpriteSequence_FramesTrack(own) == nullptr)
        return;
    const int32_t index = store->FindKeyAt(context.head, own->length);
    if (index < 0)
        return;
    // Both ends of the range passed are on the sprite sequence's clock.
    const float from = SpriteClock(own, node, store, index, context.previousHead, context.direction);
    const float to = SpriteClock(own, node, store, index, context.head, context.direction);
    Sequence_QueueMessageEvents(own, context.instance->id, static_cast<float>(g_FrameTiming.measuredRate),
                                own->playbackSpeed, context.direction, from, to);
}

// Combines the node's colour with the element's, channel by channel, and replaces the instance's
// blend and alpha. Callers skip it when neither contributes a tint, since it would overwrite the
// instance's own colour.
void TintInstance(CInstance* instance, const TrackEvalNode* node, const CLayerSequenceElement* element)
{
    const bool white = (element->blend & kWhite) == kWhite;
    uint32_t blend = 0;
    for (int c = 0; c < 3; ++c)
    {
        const float channel = white ? 1.0f : static_cast<float>((element->blend >> (8 * c)) & 0xFFu) / 255.0f;
        // A multiplier of 0.5 and an element channel of 128 give 255 * 0.5 * 128/255 = 64. Without
        // the clamp, a multiplier above 1 could spill into the neighbouring channel once shifted.
        const float value = std::clamp(255.0f * node->colormultiply[c] * channel, 0.0f, 255.0f);
        blend |= static_cast<uint32_t>(value) << (8 * c);
    }
    instance->m_imageBlend = blend;
    instance->m_imageAlpha = element->alpha * node->colormultiply[3];
}

// An instance whose sprite plays a sequence shows the frame of the key that
// the image speed integrated so far reaches on the sprite sequence's clock.
void PlaySpriteFrames(CInstance* instance, const TrackEvalNode* node, const CSequence* sequence)
{
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    const CSequence* own = sprite != nullptr ? sprite->sequence : nullptr;
    CSequenceSpriteFramesTrack* frames = SpriteSequence_FramesTrack(own);
    // The instance keeps its current image index when its sprite has no frames track or the frame
    // position is negative.
    if (frames == nullptr || node->framePosition < 0.0f)
        return;
    // Frame positions count frames of the walked sequence, so they are rescaled by the ratio of
    // the speeds: own speed 15 under a sequence speed of 30 turns position 20 into 10. A zero
    // sequence speed skips the division.
    float rate = sequence->playbackSpeed != 0.0f ? own->playbackSpeed / sequence->playbackSpeed : own->playbackSpeed;
    // A speed counted per game frame is first brought to a per-second rate: 0.5 per game frame at
    // 60 fps equals 30 per second.
    if (own->playbackSpeedType == SEQUENCE_FRAMES_PER_GAME_FRAME)
        rate *= static_cast<float>(FrameClock_GetFPS(&g_GameClock));
    float position = node->framePosition * rate;
    float direction = 1.0f;
    bool finished = false;
    bool wrapped = false;
    Sequence_ApplyLoopMode(own, &position, &direction, &finished, &wrapped);
    IKeyframeStore* store = frames->GetKeyframeStore();
    const int32_t index = store->FindKeyAt(position, own->length);
    const auto* key = index >= 0 ? static_cast<const CSpriteFramesTrackKey*>(store->At(index)->FirstKey()) : nullptr;
    // Assigns the covering key's whole index, or -1 when the position falls on no key or on one
    // without data.
    instance->m_imageIndex = key != nullptr ? static_cast<float>(key->imageIndex) : -1.0f;
}

// Writes just the properties that the node's tracks set or the element changed. The others stay as
// the instance has them, so its own code can still control them.
void PlaceInstance(CInstance* instance, TrackEvalNode* node, const DrivenPlacement& at,
                   const CLayerSequenceElement* element, const CSequence* sequence)
{
    node->instanceID = instance->m_id;
    instance->m_instanceFlags |= INSTANCE_VISIBLE;
    const uint32_t applied = node->setMask | element->changeFlags;
    // A moved layer shifts the instance even when neither the node nor the element set a position.
    const bool layerOffset = element->layer != nullptr && (element->layer->x != 0.0f || element->layer->y != 0.0f);
    if ((applied & ParameterBit(PARAM_POSITION)) != 0 || layerOffset)
        Instance_SetPosition(instance, at.x, at.y);
    if ((applied & ParameterBit(PARAM_ROTATION)) != 0)
        Instance_SetImageAngle(instance, at.angle);
    if ((applied & ParameterBit(PARAM_SCALE)) != 0)
    {
        Instance_SetImageXScale(instance, at.xscale);
        Instance_SetImageYScale(instance, at.yscale);
    }
    // White at full alpha is neutral, so without a blend track the instance keeps its own tint.
    if ((node->setMask & ParameterBit(PARAM_BLEND_MULTIPLY)) != 0 || (element->blend & kWhite) != kWhite ||
        element->alpha != 1.0f)
        TintInstance(instance, node, element);
    if ((node->setMask & ParameterBit(PARAM_IMAGE_SPEED)) != 0)
    {
        instance->m_imageSpeed = node->imagespeed;
        // A set image index takes precedence; the image speed picks the frame through the sprite's
        // sequence just when there is none.
        if ((node->setMask & ParameterBit(PARAM_IMAGE_INDEX)) == 0)
            PlaySpriteFrames(instance, node, sequence);
    }
    if ((node->setMask & ParameterBit(PARAM_IMAGE_INDEX)) != 0)
        instance->m_imageIndex = node->imageindex;
}

// Starts the key's sound when it is not playing, or stops it when the head no longer moves the way
// it did at the start. After a stop the voice is free, and the next evaluation on this key starts
// it anew at the matching place.
void SteerActiveVoice(const SequenceEvalContext& context, TrackEvalNode* node, SequenceAudioVoice* voice,
                      const KeyframeBase* keyframe, const CAudioTrackKey* key, const float world[16], float gain,
                      float pitch)
{
    const auto direction = static_cast<int32_t>(context.direction);
    if (voice->soundId != -1 && Audio_IsPlaying(voice->soundId))
    {
        // A voice started forwards stops when the head goes from 10 to 8, since (8 - 10) * 1 is
        // negative. A head that stands still gives 0 and stops it too, as does a wrap from 59 to
        // 0.
        if (voice->startDirection * direction <= 0 ||
            (context.head - context.previousHead) * static_cast<float>(voice->startDirection) <= 0.0f)
        {
            Audio_StopSound(voice->soundId);
            voice->soundId = -1;
        }
    }
    else
    {
        voice->startDirection = direction;
        AudioPlayRequest request;
        request.InitOnEmitter(voice->emitter, key->soundIndex, key->playbackMode == 0, 1.0f);
        voice->soundId = Audio_PlaySound(request);
        // A sound that failed to start leaves the id at -1, so the next evaluation on the key
        // tries again. The emitter is left unchanged and the node reports no sound.
        if (voice->soundId == -1)
        {
            node->emitterIndex = voice->emitter;
            node->soundIndex = -1;
            return;
        }
        float position = AudioKey_StartPosition(direction, context.head, keyframe->frame, keyframe->length);
        // The start position is in frames, and dividing by frames per second gives seconds: 45
        // frames at speed 30 and scale 1 become 1.5. The test also keeps a zero rate out of the
        // division.
        const float rate = context.sequence->playbackSpeed * context.instance->speedScale;
        if (rate > 0.0f)
            position /= rate;
        Audio_SetTrackPosition(voice->soundId, position);
    }
    // Gain, pitch and position are refreshed on each evaluation, so the sound follows the node
    // while it plays. Elements 12 and 13 are the translation of the world matrix.
    if (Audio_EmitterExists(voice->emitter))
    {
        Audio_EmitterSetGain(voice->emitter, gain);
        Audio_EmitterSetPitch(voice->emitter, pitch);
        Audio_EmitterSetPosition(voice->emitter, world[12], world[13], 0.0f);
    }
    node->emitterIndex = voice->emitter;
    node->soundIndex = voice->soundId;
}
} // namespace

CInstance* Sequence_DrivenInstance(int32_t id)
{
    CInstance* instance = id >= 0 ? Instance_FindById(id) : nullptr;
    return instance != nullptr && (instance->m_instanceFlags & INSTANCE_DELETED) == 0 ? instance : nullptr;
}

float AudioKey_StartPosition(int32_t startDirection, float head, float keyTime, float keyLength)
{
    if (startDirection > 0)
        return head - keyTime;
    // A key at 10 with length 20 has its last frame at 29, so a backward head at 25 starts 4
    // frames in. The floor of zero covers heads beyond that last frame, such as 29.5.
    return std::max(0.0f, keyLength - 1.0f + keyTime - head);
}

DrivenPlacement Sequence_DecomposeWorld(const float m[16], float previousAngle)
{
    // The angle comes from the first axis and is negated: m[0] = 0 and m[1] = -2 give angle 90 and
    // x scale 2. Lengths from hypot are never negative, so a mirror has to be recovered
    // separately.
    DrivenPlacement at{-std::atan2(m[1], m[0]) * kRadToDeg, std::hypot(m[0], m[1]), std::hypot(m[4], m[5]), m[12],
                       m[13]};
    // A negative determinant means a mirrored matrix, which the angle and lengths alone cannot
    // show.
    if (m[0] * m[5] - m[4] * m[1] < 0.0f)
    {
        // An angle that differs from the node's rotation is put down to a flipped x axis. With
        // m[0] = -1, m[5] = 1 and rotation 0, the angle -180 becomes -360, a full turn, with x
        // scale -1. If the angle already agrees, the y scale takes the sign instead.
        if (std::fabs(at.angle - previousAngle) > 0.0001f)
        {
            at.angle -= 180.0f;
            at.xscale = -at.xscale;
        }
        else
        {
            at.yscale = -at.yscale;
        }
    }
    return at;
}

void SequenceManager::EvaluateGraphicTrack(const SequenceEvalContext& context, TrackEvalNode* node, const float*,
                                           CSequenceBaseTrack* track, bool addOrigin)
{
    // Reset first, so each early return leaves the node without a sprite.
    node->spriteIndex = -1;
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    const int32_t index = KeyAtHead(store, context);
    if (index < 0)
        return;
    const auto* key = static_cast<const CGraphicTrackKey*>(store->At(index)->FirstKey());
    const CSprite* sprite = key != nullptr ? Sprite_Data(key->spriteIndex) : nullptr;
    if (sprite == nullptr)
        return;
    node->spriteIndex = key->spriteIndex;
    if (addOrigin)
    {
        // The origin is added to what the node already holds, so a repeated call without a reset
        // would count it twice. An axis whose origin a script set is left alone.
        if ((node->valueFlags & NODE_XORIGIN_SET_BY_SCRIPT) == 0)
            node->xorigin += static_cast<float>(sprite->originX);
        if ((node->valueFlags & NODE_YORIGIN_SET_BY_SCRIPT) == 0)
            node->yorigin += static_cast<float>(sprite->originY);
    }
    if (sprite->sequence != nullptr)
        QueueSpriteMessages(context, node, store, sprite);
}

// Both modes choose the key by the same tests, so the origin added in one belongs to the sequence
// evaluated in the other. The node's nested sequence is cleared first and stays empty in origin
// mode.
void SequenceManager::EvaluateSequenceTrack(const SequenceEvalContext& context, TrackEvalNode* node,
                                            const float world[16], CSequenceBaseTrack* track, bool originMode,
                                            bool force)
{
    node->sequenceID = -1;
    node->sequence = nullptr;
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    if (store == nullptr)
        return;
    const CSequence& outer = *context.sequence;
    // The range search gets the speed without its sign, so a negative speed is expressed by
    // reversing the direction.
    const float direction = outer.playbackSpeed < 0.0f ? -context.direction : context.direction;
    KeyframeRange range;
    if (!store->FindKeyframeRange(outer.loopmode, std::fabs(outer.playbackSpeed), outer.length, context.previousHead,
                                  context.head, direction, range, false, false))
        return;
    // Keys are tested against the whole frame: head 19.6 counts as 19, still inside a key covering
    // 10 to 20 and not yet in one starting at 20.
    const float head = std::trunc(context.head);
    for (int slot = 0; slot < 2; ++slot)
    {
        if (range.first[slot] < 0)
            continue;
        // Keys passed backwards are visited from the lower index up as well.
        const int32_t low = std::min(range.first[slot], range.last[slot]);
        const int32_t high = std::max(range.first[slot], range.last[slot]);
        for (int32_t i = low; i <= high; ++i)
        {
            KeyframeBase* keyframe = store->At(i);
            auto* key = static_cast<CSequenceTrackKey*>(keyframe->FirstKey());
            CSequence* nested = key != nullptr ? GetSequence(key->sequence) : nullptr;
            if (nested == nullptr)
                continue;
            const float span = StretchSpan(store, i, outer.length);
            // The range may include keys that the head has merely passed. The end is exclusive, so
            // of two adjoining keys just the later one is active on the shared frame.
            if (keyframe->frame > head || head >= keyframe->frame + span)
                continue;
            // The path must name the keyframe, key and nested sequence while the nested tracks
            // run, because lookups made below depend on it. The three pops undo this in both
            // modes.
            SequenceTrackPath_Push(keyframe);
            SequenceTrackPath_Push(key);
            SequenceTrackPath_Push(nested);
            if (!originMode)
                EvaluateNested(context, node, world, track, nested, keyframe->frame, span, force);
            else
            {
                if ((node->valueFlags & NODE_XORIGIN_SET_BY_SCRIPT) == 0)
                    node->xorigin += nested->xorigin;
                if ((node->valueFlags & NODE_YORIGIN_SET_BY_SCRIPT) == 0)
                    node->yorigin += nested->yorigin;
            }
            SequenceTrackPath_Pop();
            SequenceTrackPath_Pop();
            SequenceTrackPath_Pop();
        }
    }
}

void SequenceManager::EvaluateAudioTrack(const SequenceEvalContext& context, TrackEvalNode* node,
                                         const float world[16], CSequenceBaseTrack* track)
{
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    if (store == nullptr)
        return;
    CSequenceInstance* instance = context.instance;
    const float gain = instance->volume * node->gain * context.sequence->volume;
    // Finished, paused or hidden playback sets the active key to -1, which matches no index, so
    // the walk below stops the voices of all keys.
    const bool silent = instance->finished || instance->paused || !track->IsVisible();
    const int32_t active = silent ? -1 : KeyAtHead(store, context);
    // The whole store is visited because a voice keeps playing after the head has left its key,
    // and it is stopped here.
    ForEachPushedKey(store, [&](int32_t index, KeyframeBase* keyframe, CTrackKeyBase* key) {
        SequenceAudioVoice* voice = instance->audioVoices.FindCurrent();
        if (voice == nullptr)
            return;
        if (index == active)
        {
            SteerActiveVoice(context, node, voice, keyframe, static_cast<CAudioTrackKey*>(key), world, gain,
                             node->pitch);
            return;
        }
        if (voice->soundId != -1 && Audio_IsPlaying(voice->soundId))
            Audio_StopSound(voice->soundId);
        // Cleared even when the sound ended by itself, so that a return to the key starts a fresh
        // one.
        voice->soundId = -1;
    });
}

void SequenceManager::EvaluateInstanceTrack(const SequenceEvalContext& context, TrackEvalNode* node,
                                            const float world[16], CSequenceBaseTrack* track)
{
    node->instanceID = -4;
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    if (store == nullptr)
        return;
    // Decomposed once, with the node's rotation deciding which scale a mirrored matrix flips; the
    // active key's instance then receives the result.
    const DrivenPlacement at = Sequence_DecomposeWorld(world, node->rotation);
    const int32_t active = KeyAtHead(store, context);
    CSequenceInstance* owner = context.instance;
    ForEachPushedKey(store, [&](int32_t index, KeyframeBase*, CTrackKeyBase*) {
        SequenceInstanceBinding* entry = owner->instanceMap.FindCurrent();
        // A negative id covers keys without an instance as well as those marked below after a
        // destruction.
        if (entry == nullptr || entry->instanceId < 0)
            return;
        CInstance* instance = Sequence_DrivenInstance(entry->instanceId);
        if (instance == nullptr)
        {
            // Destroyed by a script: the entry stays as a mark that no
            // later binding walk makes or drives an instance for this key.
            entry->instanceId = -1;
            entry->objectIndex = -1;
            entry->createdBySequence = false;
            return;
        }
        instance->m_instanceFlags |= INSTANCE_SEQUENCE_DRIVEN | INSTANCE_SEQUENCE_CREATED;
        // The owner is stored, and the collector told, just when it changes, not on each
        // evaluation.
        if (instance->m_pSequenceInstance != owner)
        {
            instance->m_pSequenceInstance = owner;
            GC_WriteBarrier(instance, owner);
        }
        // Instances of the other keys are hidden rather than destroyed, so they keep their state
        // until the head reaches their key again.
        if (index == active)
            PlaceInstance(instance, node, at, context.element, context.sequence);
        else
            instance->m_instanceFlags &= ~INSTANCE_VISIBLE;
    });
}

void SequenceManager::EvaluateParticleTrack(const SequenceEvalContext& context, TrackEvalNode*, const float*,
                                            CSequenceBaseTrack* track)
{
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    const int32_t index = KeyAtHead(store, context);
    // Off a key the function returns here, so the particle system is not stepped. A null store
    // gives index -1, and the short circuit then avoids reading from it.
    if (index < 0 || store->At(index)->FirstKey() == nullptr)
        return;
    // Systems are stored by track id, so the keys of one track share a single system.
    const int32_t* system = context.instance->particleSystems.FindValue(track->id);
    if (system == nullptr || *system == -1)
        return;
    // Bursts are fired before the update below, so the system already holds the new particles when
    // it is stepped.
    if (context.instance->wrapped)
    {
        // A looping sequence fires its burst emitters again at every wrap.
        if (CParticleSystem* records = ParticleSystem_Get(*system))
        {
            const auto count = static_cast<int32_t>(records->emitters.size());
            for (int32_t e = 0; e < count; ++e)
            {
                const CParticleEmitter& emitter = records->emitters[e];
                if (emitter.exists && emitter.mode == PART_EMITTER_BURST && emitter.number != 0)
                    ParticleEmitter_Burst(*system, e, emitter.type, emitter.number);
            }
        }
    }
    ParticleSystem_Update(*system);
}
