/*
 * Holds one table of calls that starts out filled with functions that do nothing, so callers need
 * no null checks.
 */
#include "world/Room/Layer_ElementKinds.h"

namespace {

bool NoSequenceBind(CRoom*, CLayerSequenceElement*)
{
    return false;
}
void NoSequenceDestroy(CRoom*, CLayerSequenceElement*) {}
void NoSequenceDraw(const CullingRect&, const CLayer*, CLayerSequenceElement*) {}
void NoRoomSequences(CRoom*, const std::vector<int32_t>&) {}
void NoParticleBind(CLayerParticleSystemElement*) {}
void NoParticleDraw(const CLayer*, const CLayerParticleSystemElement*) {}
void NoCall() {}

} // namespace

constexpr LayerElementKinds kNoLayerElementKinds{
    {NoSequenceBind, NoSequenceDestroy, NoSequenceDraw, NoRoomSequences},
    {NoParticleBind, NoParticleDraw, NoCall, NoCall, NoCall},
};

namespace {

// Constant-initialised, so an install from a static initialiser is safe.
constinit LayerElementKinds s_kinds = kNoLayerElementKinds;

} // namespace

void LayerElementKinds_Install(const LayerElementKinds& kinds)
{
    // Copies the whole table, replacing both kinds at once; to change one kind, start from a copy
    // of the current table. Every pointer must be set.
    s_kinds = kinds;
}

const LayerElementKinds& LayerElementKinds_Get()
{
    return s_kinds;
}
