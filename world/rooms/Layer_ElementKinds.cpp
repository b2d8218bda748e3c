/*
 * Supplies the do-nothing defaults of the element-kind table, so callers can go through its
 * function pointers without testing for null. The defaults that return a value answer false, which
 * callers take as nothing bound or nothing changed.
 */
#include "world/rooms/Layer_ElementKinds.h"

bool LayerElementKinds_NoSequenceBind(CRoom*, CLayerSequenceElement*)
{
    return false;
}

void LayerElementKinds_NoSequenceDestroy(CRoom*, CLayerSequenceElement*) {}

void LayerElementKinds_NoSequenceDraw(const CullingRect&, const CLayer*, CLayerSequenceElement*) {}

void LayerElementKinds_NoRoomSequences(CRoom*, const std::vector<int32_t>&) {}

void LayerElementKinds_NoSpriteStep(CLayerSpriteElement*, CSequence*, float, double)
{}

bool LayerElementKinds_NoSpriteHead(const CSprite*, float*, float*)
{
    return false;
}

void LayerElementKinds_NoParticleBind(CLayerParticleSystemElement*) {}

void LayerElementKinds_NoParticleDraw(const CLayer*, const CLayerParticleSystemElement*) {}

void LayerElementKinds_NoCall() {}
