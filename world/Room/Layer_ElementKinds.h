// The layer elements whose content lives in a layer above the world:
// sequences (each played by a sequence instance) and particle systems. The
// room's layers prepare, release and draw them, and the room's start and end
// tell their owners, through these calls, at the places where they always
// came. Until the owners install their own, a sequence element gets no
// instance (it stays unprepared), a particle-system element shows no system
// and nothing is drawn.
#pragma once

#include "graphics/backend/Matrices.h"

#include <cstdint>
#include <vector>

class CRoom;
struct CLayer;
struct CLayerParticleSystemElement;
struct CLayerSequenceElement;

struct SequenceElementKind
{
    // The instance that plays the element, its create event run; false when
    // none could be made.
    bool (*bind)(CRoom* room, CLayerSequenceElement* element);
    // The instance runs its clean-up event and goes.
    void (*destroy)(CRoom* room, CLayerSequenceElement* element);
    void (*draw)(const CullingRect& rect, const CLayer* layer, CLayerSequenceElement* element);
    // A room's first start: each sequence its record lists gets an element.
    void (*roomStart)(CRoom* room, const std::vector<int32_t>& sequences);
};

struct ParticleSystemElementKind
{
    // A room's own element shows a system made from its asset.
    void (*bind)(CLayerParticleSystemElement* element);
    void (*draw)(const CLayer* layer, const CLayerParticleSystemElement* element);
    void (*roomStart)();
    void (*roomEnd)();
    // The effect particles go at every room start.
    void (*clearEffects)();
};

struct LayerElementKinds
{
    SequenceElementKind sequence;
    ParticleSystemElementKind particleSystem;
};

// The kinds before the install.
extern const LayerElementKinds kNoLayerElementKinds;

void LayerElementKinds_Install(const LayerElementKinds& kinds);
const LayerElementKinds& LayerElementKinds_Get();
