// Particle systems on room layers. A system is shown by one particle-system
// element of the current room and keeps that element's id. Systems exist
// only when rooms use layers. Depth changes wait for the step's
// pending-change pass; at a room change every system leaves the old room
// (non-persistent ones are destroyed) and the others get an element in the
// new room, on the named layer they sat on when there was one.
#pragma once

#include <cstdint>

struct CLayer;
struct CLayerParticleSystemElement;
struct CParticleSystem;

// A new system shown on the layer with this id in the target room of the
// layer functions (-1: at depth 0 of the current room); -1 when rooms have
// no layers or the layer is missing.
int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
// The same, shown by the given element of a room being built when there is
// one (the layer id is then ignored).
int32_t ParticleSystem_CreateOnElement(int32_t layerId, bool persistent, CLayerParticleSystemElement* element);

// The id of the layer that holds the system's element, or -1.
int32_t ParticleSystem_GetLayer(int32_t system);
// Moves the system onto the layer of the current room; the system takes
// the layer's depth. Nothing happens when the current room has no such
// layer.
void ParticleSystem_SetLayer(int32_t system, int32_t layerId);
// Stores the depth; the system moves there at the next pending-change pass.
void ParticleSystem_SetDepth(int32_t system, float depth);
// A new element at the system's depth in the current room.
void ParticleSystem_ApplyDepthChange(int32_t system);
// The pending-change pass: each listed system moves to its depth, then the
// list is emptied.
void ParticleSystem_ApplyPendingDepths();
int32_t ParticleSystem_PendingDepthCount();

void ParticleSystem_RoomEnd();
void ParticleSystem_RoomStart();

// The room builder's particle-system element: a system made from the
// element's asset, shown by it.
void ParticleSystem_BindRoomElement(CLayerParticleSystemElement* element);
// The layer draw of an element: the system drawn through the element's
// transform, blend colour and alpha when its automatic draw is on.
void ParticleSystem_DrawElement(const CLayer* layer, const CLayerParticleSystemElement* element);

// For the system table: the element of a system leaves the current room,
// and a system whose layer is missing or not at depth 0 moves to depth 0.
void ParticleSystem_DeleteElement(CParticleSystem& system);
void ParticleSystem_MoveToDepthZero(int32_t system);
// Forgets the pending depth changes (runner start and shutdown).
void ParticleSystem_ResetLayers();
