// The layer elements whose content lives in a layer above the world:
// sequences (each played by a sequence instance) and particle systems. The
// room's layers prepare, release and draw them, and the room's start and end
// tell their owners, through these calls, at the places where they always
// came. Until the owners install their own, a sequence element gets no
// instance (it stays unprepared), a particle-system element shows no system
// and nothing is drawn.
#pragma once

#include "base/support/HookTable.h"
#include "graphics/backend/Matrices.h"

#include <cstdint>
#include <vector>

class CRoom;
class CSequence;
class CSprite;
struct CLayer;
struct CLayerParticleSystemElement;
struct CLayerSequenceElement;
struct CLayerSpriteElement;

// The kinds before the install.
bool LayerElementKinds_NoSequenceBind(CRoom* room, CLayerSequenceElement* element);
void LayerElementKinds_NoSequenceDestroy(CRoom* room, CLayerSequenceElement* element);
void LayerElementKinds_NoSequenceDraw(const CullingRect& rect, const CLayer* layer, CLayerSequenceElement* element);
void LayerElementKinds_NoRoomSequences(CRoom* room, const std::vector<int32_t>& sequences);
void LayerElementKinds_NoSpriteStep(CLayerSpriteElement* element, CSequence* sequence, float step, double fps);
bool LayerElementKinds_NoSpriteHead(const CSprite* sprite, float* index, float* head);
void LayerElementKinds_NoParticleBind(CLayerParticleSystemElement* element);
void LayerElementKinds_NoParticleDraw(const CLayer* layer, const CLayerParticleSystemElement* element);
void LayerElementKinds_NoCall();

struct SequenceElementKind
{
    // The instance that plays the element, its create event run; false when
    // none could be made.
    bool (*bind)(CRoom* room, CLayerSequenceElement* element) = LayerElementKinds_NoSequenceBind;
    // The instance runs its clean-up event and goes.
    void (*destroy)(CRoom* room, CLayerSequenceElement* element) = LayerElementKinds_NoSequenceDestroy;
    void (*draw)(const CullingRect& rect, const CLayer* layer,
                 CLayerSequenceElement* element) = LayerElementKinds_NoSequenceDraw;
    // A room's first start: each sequence its record lists gets an element.
    void (*roomStart)(CRoom* room, const std::vector<int32_t>& sequences) = LayerElementKinds_NoRoomSequences;
    // A sprite element whose sprite plays a sequence: its head moves by the
    // step on that sequence and it shows the frame under the head.
    void (*stepSprite)(CLayerSpriteElement* element, CSequence* sequence, float step,
                       double fps) = LayerElementKinds_NoSpriteStep;
    // The head of a sprite element for an image index, when the sprite's
    // sequence starts with a frames track that has keyframes: wraps *index by
    // their count and sets *head that far into keyframe floor(*index); false,
    // nothing changed, otherwise (an index is then kept as given).
    bool (*spriteHeadAtIndex)(const CSprite* sprite, float* index, float* head) = LayerElementKinds_NoSpriteHead;
};

struct ParticleSystemElementKind
{
    // A room's own element shows a system made from its asset.
    void (*bind)(CLayerParticleSystemElement* element) = LayerElementKinds_NoParticleBind;
    void (*draw)(const CLayer* layer, const CLayerParticleSystemElement* element) = LayerElementKinds_NoParticleDraw;
    void (*roomStart)() = LayerElementKinds_NoCall;
    void (*roomEnd)() = LayerElementKinds_NoCall;
    // The effect particles go at every room start.
    void (*clearEffects)() = LayerElementKinds_NoCall;
};

// Installed by LayerHooks_Layers() (runner/layerhooks/LayerHooks_Layers.cpp).
struct LayerElementKinds
{
    SequenceElementKind sequence;
    ParticleSystemElementKind particleSystem;
};
