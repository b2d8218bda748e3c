/*
 * Draws a layer's sequence element by walking the track tree and the tree of evaluation nodes side
 * by side. The walk multiplies each node's matrix onto the world matrix, draws what the track's
 * active key shows, goes down into the children and puts the matrix back. Nested sequences and
 * clip mask parts re-enter the same walk with their own node lists. A shared track path is pushed
 * and popped along the way, because instance bindings are looked up under the current path. The
 * walk relies on the last update having built the nodes, so an element with pending changes is
 * updated before it is drawn.
 */
#include "animation/sequences/Sequence_Draw.h"

#include "animation/particles/ParticleAssets.h"
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/Sequence_DrawText.h"
#include "animation/sequences/SpriteSequence.h"
#include "animation/sequences/TrackDrivers.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/time/FrameClock.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Sequence_Stencil.h"

#include <algorithm>
#include <cmath>

namespace
{
// What a walk of one sequence's tracks shares while drawing.
struct DrawContext
{
    const CLayer* layer;
    CLayerSequenceElement* element;
    // A nested sequence keeps the outer element and instance, so its particle systems, instance
    // bindings and tint come from the outermost ones; only the sequence and the two heads change.
    CSequenceInstance* instance;
    const CSequence* sequence;
    float head;
    // Compared with head to tell the playing direction; equal heads count as forward.
    float previousHead;
};

// Declared ahead because nested sequences and clip mask parts call back into the walk.
void DrawTracks(const DrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* first);

// The element's colour tinted by the node: (multiply + add) per channel.
void NodeColour(const TrackEvalNode* node, const CLayerSequenceElement* element, uint32_t* colour, float* alpha)
{
    // The channels are packed lowest byte first. A blend byte of 200 with multiply 0.5 and add
    // 0.25 gives 0.75 * 200 = 150. The clamp keeps a large add from spilling into the next
    // channel. Alpha is only capped at 1 here, so it can come out negative.
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
    {
        const float channel = static_cast<float>((element->blend >> (8 * c)) & 0xFFu);
        const float value = std::clamp((node->colormultiply[c] + node->coloradd[c]) * channel, 0.0f, 255.0f);
        out |= static_cast<uint32_t>(value) << (8 * c);
    }
    *colour = out;
    *alpha = std::min(1.0f, (node->colormultiply[3] + node->coloradd[3]) * element->alpha);
}

// The tolerance absorbs rounding in scales measured from matrix rows, so an unscaled sprite does
// not take the resizing path.
bool NearOne(float length)
{
    return length >= 0.999f && length <= 1.001f;
}

// The key active at the head (the last key also at the very end), or -1.
int32_t ActiveKey(CSequenceBaseTrack* track, const DrawContext& context)
{
    // The store may belong to a linked track. An index of 0 or more therefore also tells the
    // callers that the linked store is not null, which they rely on when they fetch it again.
    IKeyframeStore* store = track->GetLinkedKeyframeStore();
    return store != nullptr ? store->FindKeyAt(context.head, context.sequence->length) : -1;
}

// The number of frames a key covers. A stretched key ignores its own length and runs to the next
// key, or to the sequence end when it is the last: with stretched keys at 10 and 25 in a sequence
// of length 60, the spans are 15 and 35.
float KeySpan(const IKeyframeStore* store, int32_t index, float length)
{
    const KeyframeBase* key = store->At(index);
    if (!key->stretch)
        return key->length;
    const float next = index + 1 < store->count ? store->At(index + 1)->frame : length;
    return next - key->frame;
}

// The frame of the sprite a graphic key shows at the head.
float GraphicFrame(const DrawContext& context, const TrackEvalNode* node, const CSprite* sprite,
                   const IKeyframeStore* store, int32_t index)
{
    const int32_t count = sprite->frameCount;
    if (count < 2)
        return 0.0f;
    // An image index set by a parameter wins over the frame worked out from time, and is held to
    // the sprite's frames.
    if ((node->valueFlags & NODE_IMAGE_INDEX_SET) != 0)
        return std::clamp(std::trunc(node->imageindex), 0.0f, std::max(0.0f, static_cast<float>(count - 1)));
    const KeyframeBase* key = store->At(index);
    // A stretched key stops one frame short of the next: from 10 to 25 the time into the key
    // reaches at most 14.
    const float span = key->stretch ? KeySpan(store, index, context.sequence->length) - 1.0f : key->length;
    const float t = std::clamp(context.head, key->frame, key->frame + span) - key->frame;
    const CSequence* own = sprite->sequence;
    const float speed = context.sequence->playbackSpeed;
    float rate = 1.0f;
    if (own != nullptr)
    {
        // The rate becomes sprite frames per frame of the sequence. A speed in another unit is
        // first turned into frames per second with the game's rate, then divided by the sequence's
        // speed: 15 in a sequence at 60 gives 0.25, so 14 frames into the key the position is 3.5.
        // A sequence speed of 0 skips the division.
        rate = own->playbackSpeed;
        if (own->playbackSpeedType != SEQUENCE_FRAMES_PER_SECOND)
            rate *= static_cast<float>(FrameClock_GetFPS(&g_GameClock));
        rate = speed != 0.0f ? rate / speed : rate;
    }
    else if (sprite->playbackSpeed != 0.0f)
    {
        // Only speed type 0 is divided by the sequence's speed; for other types the value is
        // already used as sprite frames per sequence frame.
        rate = sprite->playbackSpeed;
        if (sprite->playbackSpeedType == 0 && speed != 0.0f)
            rate /= speed;
    }
    float position = rate * t;
    if ((node->valueFlags & NODE_IMAGE_SPEED_SET) != 0 && node->imagespeed >= 0.0f)
        position = node->imagespeed * rate;
    if (own != nullptr)
    {
        // The sprite's own loop mode folds the position into its length before the frame is looked
        // up. The two flags are only outputs the call needs and are not read here.
        float direction = context.previousHead > context.head ? -1.0f : 1.0f;
        bool finished = false;
        bool wrapped = false;
        Sequence_ApplyLoopMode(own, &position, &direction, &finished, &wrapped);
        CSequenceSpriteFramesTrack* framesTrack = SpriteSequence_FramesTrack(own);
        return framesTrack != nullptr ? std::trunc(framesTrack->GetImageIndex(position)) : 0.0f;
    }
    // The whole frame towards zero; the draw wraps it into the sprite's frames.
    return std::trunc(position);
}

void DrawGraphic(const DrawContext& context, const TrackEvalNode* node, CSequenceBaseTrack* track)
{
    const int32_t index = ActiveKey(track, context);
    if (index < 0)
        return;
    const IKeyframeStore* store = track->GetLinkedKeyframeStore();
    const auto* key = static_cast<const CGraphicTrackKey*>(store->At(index)->FirstKey());
    const CSprite* sprite = key != nullptr ? Sprite_Data(key->spriteIndex) : nullptr;
    if (sprite == nullptr)
        return;
    uint32_t colour = 0;
    float alpha = 0.0f;
    NodeColour(node, context.element, &colour, &alpha);
    const float frame = GraphicFrame(context, node, sprite, store, index);
    // A nine-slice sprite is sized by the track's scale rather than
    // stretched by it: the scale leaves the matrix and becomes the draw's.
    float saved[16];
    Graphics::GetMatrix(MATRIX_WORLD, saved);
    // The lengths of the first two matrix rows are the total scale, parents included. They are
    // never negative, so a flip or a rotation stays in the matrix.
    const float sx = std::hypot(saved[0], saved[1]);
    const float sy = std::hypot(saved[4], saved[5]);
    const bool resized = sprite->EnabledNineSlice() != nullptr && !(NearOne(sx) && NearOne(sy));
    if (resized)
    {
        float unscaled[16];
        std::copy(saved, saved + 16, unscaled);
        // Only the x and y parts of the two axis rows are divided; the translation is left alone,
        // so the sprite keeps its place.
        for (int i = 0; i < 2; ++i)
        {
            unscaled[i] /= sx;
            unscaled[4 + i] /= sy;
        }
        Graphics::SetMatrix(MATRIX_WORLD, unscaled);
    }
    const float xscale = resized ? sx : 1.0f;
    const float yscale = resized ? sy : 1.0f;
    // The origin is scaled like the draw itself so that the two stay matched: an origin of 16 at
    // scale 2.5 adds 40. When nothing is resized both scales are 1 and the matrix does the
    // scaling. The alpha is raised to 0 here because the tint only limits it from above.
    sprite->Draw(frame, static_cast<float>(sprite->originX) * xscale + context.layer->x,
                 static_cast<float>(sprite->originY) * yscale + context.layer->y, xscale, yscale, 0.0f, colour,
                 std::max(alpha, 0.0f));
    if (resized)
        Graphics::SetMatrix(MATRIX_WORLD, saved);
}

void DrawText(const DrawContext& context, const TrackEvalNode* node, CSequenceBaseTrack* track)
{
    const int32_t index = ActiveKey(track, context);
    if (index < 0)
        return;
    const auto* key = static_cast<const CTextTrackKey*>(track->GetLinkedKeyframeStore()->At(index)->FirstKey());
    if (key == nullptr)
        return;
    uint32_t colour = 0;
    float alpha = 0.0f;
    NodeColour(node, context.element, &colour, &alpha);
    Sequence_DrawTextKey(*key, *node, colour, alpha);
}

// The instances of the active key that the sequence draws itself, in room
// space: the evaluation placed them.
void DrawInstances(const DrawContext& context, CSequenceBaseTrack* track)
{
    const int32_t index = ActiveKey(track, context);
    if (index < 0)
        return;
    KeyframeBase* keyframe = track->GetLinkedKeyframeStore()->At(index);
    float saved[16];
    Graphics::GetMatrix(MATRIX_WORLD, saved);
    // The world matrix already holds the placement of the tracks above, which would otherwise be
    // applied a second time.
    float identity[16];
    Matrix_Identity(identity);
    Graphics::SetMatrix(MATRIX_WORLD, identity);
    // The binding is found by the current path, so the keyframe and then each channel value must
    // be on it before the lookup. Each push needs its pop, or later tracks would search under the
    // wrong path.
    SequenceTrackPath_Push(keyframe);
    keyframe->channels->ForEach([&](ChannelMap::Element& e) {
        SequenceTrackPath_Push(e.value);
        const SequenceInstanceBinding* entry = context.instance->instanceMap.FindCurrent();
        CInstance* driven = entry != nullptr ? Sequence_DrivenInstance(entry->instanceId) : nullptr;
        // Left to the sequence: marked drawn by it (the layer skips those it made).
        if (driven != nullptr && (driven->m_instanceFlags & INSTANCE_CONSTRUCTED) != 0)
            Room_DrawInstance(driven);
        SequenceTrackPath_Pop();
    });
    SequenceTrackPath_Pop();
    Graphics::SetMatrix(MATRIX_WORLD, saved);
}

// The particle system of a particle track plays its active key: each key
// the head reaches starts a system of its own.
void DrawParticles(const DrawContext& context, const TrackEvalNode* node, CSequenceBaseTrack* track)
{
    CSequenceInstance* instance = context.instance;
    const int32_t index = ActiveKey(track, context);
    const CParticleTrackKey* key =
        index >= 0 ? static_cast<const CParticleTrackKey*>(track->GetLinkedKeyframeStore()->At(index)->FirstKey())
                   : nullptr;
    // The key drawn last time is remembered per track. Another key, or none at all, ends the
    // running system: moving from a key into a gap destroys it, and coming back to the same key
    // starts a new one.
    const CParticleTrackKey** seen = instance->particleKeys.FindValue(track->id);
    int32_t* system = instance->particleSystems.FindValue(track->id);
    if (seen != nullptr && *seen != key && system != nullptr && *system != -1) {
        ParticleSystem_Destroy(*system);
        *system = -1;
    }
    // Stored even when null, so that the next draw can tell that the head left the key.
    instance->particleKeys.Insert(track->id, key);
    if (system == nullptr || *system == -1)
    {
        if (key == nullptr || key->particleSystemIndex == -1)
            return;
        // Persistent: the sequence instance frees it, and a room end that
        // freed its id for another system would leave the track holding it.
        const int32_t made = ParticleSystem_CreateFromAsset(key->particleSystemIndex, -1, true, nullptr);
        // A failed creation is stored as -1, which the test above treats like no system, so the
        // next draw tries again.
        instance->particleSystems.Insert(track->id, made);
        if (made == -1)
            return;
        // Automatic drawing is turned off so that the system appears only here, in track order and
        // under the track's matrix and tint.
        ParticleSystem_SetAutomaticUpdate(made, false);
        ParticleSystem_SetAutomaticDraw(made, false);
        // Looked up again because the earlier pointer is null when the track had no entry before
        // the insert.
        system = instance->particleSystems.FindValue(track->id);
    }
    uint32_t colour = 0;
    float alpha = 0.0f;
    NodeColour(node, context.element, &colour, &alpha);
    ParticleSystem_Draw(*system, colour, alpha);
}

void DrawInstance(const DrawContext& context, TrackEvalNode* root, bool nested)
{
    float saved[16];
    // The saved matrix is filled only when there is an origin to apply, so the restore below must
    // depend on the same flag.
    const bool shifted = !nested && (context.sequence->xorigin != 0.0f || context.sequence->yorigin != 0.0f);
    if (shifted)
    {
        Graphics::GetMatrix(MATRIX_WORLD, saved);
        float shift[16];
        // Unit scale, no rotation and no position: the origin alone makes the shift.
        Sequence_BuildTransform(shift, context.sequence->xorigin, context.sequence->yorigin, 1.0f, 1.0f, 0.0f, 0.0f,
                                0.0f);
        float world[16];
        Matrix_Multiply(world, shift, saved);
        Graphics::SetMatrix(MATRIX_WORLD, world);
    }
    DrawTracks(context, root, context.sequence->tracks);
    if (shifted)
        Graphics::SetMatrix(MATRIX_WORLD, saved);
}

void DrawNested(const DrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* track)
{
    const int32_t index = ActiveKey(track, context);
    if (index < 0)
        return;
    const IKeyframeStore* store = track->GetLinkedKeyframeStore();
    const KeyframeBase* key = store->At(index);
    const auto* data = static_cast<const CSequenceTrackKey*>(key->FirstKey());
    const CSequence* nested = data != nullptr ? SequenceManager::GetSequence(data->sequence) : nullptr;
    // Without child nodes there is no evaluation of the nested tracks to draw from.
    if (nested == nullptr || node->firstChild == nullptr)
        return;
    const float span = KeySpan(store, index, context.sequence->length);
    // The active key lookup can also give the last key at the very end, so the range is tested
    // again with the whole frame. A key at 10 with span 5 draws at head 14.8 but not at 15.
    const float h = std::trunc(context.head);
    if (key->frame > h || h >= key->frame + span)
        return;
    const CSequence& outer = *context.sequence;
    float rate = 1.0f;
    // The nested frames per outer frame: a nested speed of 30 in an outer sequence at 60 gives
    // 0.5. When the outer speed is not in frames per second, the nested speed is used as it is.
    if (outer.playbackSpeed != 0.0f)
        rate = outer.playbackSpeedType == SEQUENCE_FRAMES_PER_SECOND ? nested->playbackSpeed / outer.playbackSpeed
                                                                      : nested->playbackSpeed;
    if ((node->valueFlags & NODE_IMAGE_SPEED_SET) != 0)
        rate *= node->imagespeed;
    // The head is held to the key's last frame before scaling: with a key at 10, span 20 and rate
    // 0.5, head 18 gives nested time 4, and the loop mode then folds that into the nested length.
    float t = (std::clamp(context.head, key->frame, key->frame + span - 1.0f) - key->frame) * rate;
    const float t0 = (std::clamp(context.previousHead, key->frame, key->frame + span - 1.0f) - key->frame) * rate;
    float direction = context.head < context.previousHead ? -1.0f : 1.0f;
    bool finished = false;
    bool wrapped = false;
    Sequence_ApplyLoopMode(nested, &t, &direction, &finished, &wrapped);
    const DrawContext inner{context.layer, context.element, context.instance, nested, t, t0};
    // The path the evaluation took into the nested sequence.
    SequenceTrackPath_Push(key);
    SequenceTrackPath_Push(data);
    SequenceTrackPath_Push(nested);
    DrawTracks(inner, node->firstChild, nested->tracks);
    SequenceTrackPath_Pop();
    SequenceTrackPath_Pop();
    SequenceTrackPath_Pop();
}

// Tells whether the node list has an entry for the track. Disabled tracks and those in the type
// range from REAL to STRING have none. Each walk must skip such a track without moving to the next
// node, or the later tracks would draw with a sibling's node. The test depends on the order of the
// enum values.
bool HasNode(const CSequenceBaseTrack* track)
{
    return !(track->type >= SEQUENCE_TRACK_REAL && track->type <= SEQUENCE_TRACK_STRING) && track->IsEnabled();
}

// Clip masks nest: each level's mask marks the stencil one above the
// level's own value.
int32_t s_clipDepth = 0;

void SetState(int state, uint32_t value)
{
    RenderStateManager::SetRenderState(state, value);
}

// Stencil only, for the pixels that are not fully transparent.
void MaskWritesOnly()
{
    Sequence_AlphaTestOn();
    SetState(RS_COLORWRITEENABLE, 0);
    SetState(RS_ZWRITEENABLE, 0);
}

// The batch is drawn under the states of the part before they change.
void DrawPart(const DrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* part)
{
    SequenceTrackPath_Push(part);
    // The part's own node matrix is not applied; only its children's matrices are.
    DrawTracks(context, node->firstChild, part->subTracks);
    SequenceTrackPath_Pop();
    Graphics::Flush();
}

// The mask part's drawing marks the stencil, the subject part draws where
// it is marked, and the mask drawn again takes the mark away.
void DrawClipMask(const DrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* track)
{
    CSequenceBaseTrack* mask = nullptr;
    CSequenceBaseTrack* subject = nullptr;
    TrackEvalNode* maskNode = nullptr;
    TrackEvalNode* subjectNode = nullptr;
    TrackEvalNode* child = node->firstChild;
    // Parts and nodes advance together, and a part without a node does not use one up. If several
    // parts have the same type, the last one counts.
    for (CSequenceBaseTrack* part = track->subTracks; part != nullptr && child != nullptr; part = part->next)
    {
        if (!HasNode(part))
            continue;
        if (part->type == SEQUENCE_TRACK_CLIPMASK_MASK)
            mask = part, maskNode = child;
        else if (part->type == SEQUENCE_TRACK_CLIPMASK_SUBJECT)
            subject = part, subjectNode = child;
        child = child->next;
    }
    // A mask or subject that is absent or disabled makes the whole clip mask draw nothing.
    if (mask == nullptr || subject == nullptr)
        return;
    // Whatever is already batched must go out before the stencil and write states change.
    Graphics::Flush();
    if (s_clipDepth == 0)
        RenderStateManager::PushStates();
    MaskWritesOnly();
    SetState(RS_STENCILENABLE, 1);
    // At depth 0 the mask raises pixels from 0 to 1. A pixel covered by a second sprite of the
    // mask no longer equals the reference, so it is raised only once, which lets the later pass
    // undo it exactly.
    SetState(RS_STENCILFUNC, SEQ_COMPARE_EQUAL);
    SetState(RS_STENCILREF, static_cast<uint32_t>(s_clipDepth));
    SetState(RS_STENCILPASS, SEQ_STENCIL_INCREMENT);
    // Raised only while the mask part draws, so that a clip mask inside it works one level up and
    // neither pushes nor pops the render states.
    ++s_clipDepth;
    DrawPart(context, maskNode, mask);
    // Back at the outermost level, colour and depth writes and the alpha test return to their
    // values from before the push, while the stencil states stay on for the subject.
    if (--s_clipDepth == 0)
        for (int state : {RS_COLORWRITEENABLE, RS_ZWRITEENABLE, RS_ALPHATESTENABLE, RS_ALPHAREF, RS_ALPHAFUNC})
            SetState(state, RenderStateManager::PeekPrevState(state));
    // The subject passes only where the mask left depth + 1, and keeps the stencil as it is so
    // that the mark can still be removed.
    SetState(RS_STENCILREF, static_cast<uint32_t>(s_clipDepth + 1));
    SetState(RS_STENCILPASS, SEQ_STENCIL_KEEP);
    DrawPart(context, subjectNode, subject);
    // The reference is still depth + 1, so drawing the mask again lowers just the marked pixels,
    // from 1 back to 0 at the outermost level. The mask must draw the same pixels both times.
    SetState(RS_STENCILPASS, SEQ_STENCIL_DECREMENT);
    MaskWritesOnly();
    ++s_clipDepth;
    DrawPart(context, maskNode, mask);
    if (--s_clipDepth == 0)
        RenderStateManager::PopStates(false);
}

void DrawTrack(const DrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* track)
{
    switch (track->type)
    {
    case SEQUENCE_TRACK_GRAPHIC: DrawGraphic(context, node, track); break;
    // Returning here keeps the walk below from pairing this track's own children with the nodes of
    // the nested tracks.
    case SEQUENCE_TRACK_SEQUENCE: DrawNested(context, node, track); return; // its children are the nested tracks
    case SEQUENCE_TRACK_PARTICLE: DrawParticles(context, node, track); break;
    case SEQUENCE_TRACK_INSTANCE: DrawInstances(context, track); break;
    case SEQUENCE_TRACK_TEXT: DrawText(context, node, track); break;
    case SEQUENCE_TRACK_CLIPMASK: DrawClipMask(context, node, track); break;
    default: break;
    }
    // Children draw after the track's own content and under its matrix. For a clip mask this walk
    // passes over the mask and subject parts, which are already drawn.
    if (track->subTracks != nullptr)
        DrawTracks(context, node->firstChild, track->subTracks);
}

void DrawTracks(const DrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* first)
{
    // Lists built by adding in front hold the first added track last, so that track draws last,
    // over its siblings.
    for (CSequenceBaseTrack* track = first; track != nullptr && node != nullptr; track = track->next)
    {
        if (!HasNode(track))
            continue;
        // Hiding a track hides its whole subtree, but its node is still used up below. Mask and
        // subject parts are drawn only through their clip mask track.
        if (track->IsVisible() && track->type != SEQUENCE_TRACK_CLIPMASK_MASK &&
            track->type != SEQUENCE_TRACK_CLIPMASK_SUBJECT)
        {
            SequenceTrackPath_Push(track);
            float saved[16];
            Graphics::GetMatrix(MATRIX_WORLD, saved);
            float world[16];
            // The node's matrix is local to the parent, whose transform is already in the saved
            // world matrix.
            Matrix_Multiply(world, node->matrix, saved);
            Graphics::SetMatrix(MATRIX_WORLD, world);
            DrawTrack(context, node, track);
            Graphics::SetMatrix(MATRIX_WORLD, saved);
            SequenceTrackPath_Pop();
        }
        node = node->next;
    }
}
} // namespace

void Layer_DrawSequenceElement(const CullingRect&, const CLayer* layer, CLayerSequenceElement* element)
{
    // Done before the instance is read, so that the heads and nodes used below belong to the
    // element's current state.
    if (element->changeFlags != 0)
        SequenceManager::UpdateElement(element, true);
    CSequenceInstance* instance = SequenceManager::GetInstance(element->instanceId);
    const CSequence* sequence = instance != nullptr ? instance->Sequence() : nullptr;
    // Null active tracks mean that there are no evaluation nodes to draw from.
    if (sequence == nullptr || instance->activeTracks == nullptr)
        return;
    float saved[16];
    // An element at its default placement skips the matrix work; the restore at the end depends on
    // the same flag.
    const bool placed = element->x != 0.0f || element->y != 0.0f || element->angle != 0.0f ||
                        element->xscale != 1.0f || element->yscale != 1.0f;
    if (placed)
    {
        Graphics::GetMatrix(MATRIX_WORLD, saved);
        float placement[16];
        Sequence_BuildTransform(placement, 0.0f, 0.0f, element->xscale, element->yscale, element->angle, element->x,
                                element->y);
        float world[16];
        Matrix_Multiply(world, placement, saved);
        Graphics::SetMatrix(MATRIX_WORLD, world);
    }
    const DrawContext context{layer, element, instance, sequence, instance->headPosition, instance->lastHeadPosition};
    // The sequence is the root of the path, so it goes on before any track. It has no pop here;
    // the scope object lives until the drawing is done.
    const TrackPathScope scope;
    SequenceTrackPath_Push(sequence);
    DrawInstance(context, instance->activeTracks, false);
    if (placed)
        Graphics::SetMatrix(MATRIX_WORLD, saved);
}
