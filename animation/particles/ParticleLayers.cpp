/*
 * Ties each particle system to the layer element that shows it, through creation, moves, room
 * changes and drawing. The system's elementId and the element's systemId name each other; a move
 * deletes the old element and makes a new one, and elementId -1 means the system is not shown.
 * Depth changes are queued in a shared list and applied later in one pass. RoomEnd has to run
 * while the old room is still current, because elements are looked up in Run_CurrentRoom, and
 * RoomStart once the new one is.
 */
#include "animation/particles/ParticleLayers.h"

#include "animation/particles/ParticleAssets.h"
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/ParticleSystems.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/Matrices.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
std::vector<int32_t> s_pendingDepths;

// Layer depths are whole numbers; a system's depth is cut to one.
int32_t LayerDepth(float depth)
{
    // As a float the limit rounds to 2^30, well inside int32_t, so the cast cannot overflow; it
    // cuts toward zero, so -12.7 becomes -12. NaN would pass through clamp, so it is caught first.
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
    return std::isnan(depth) ? 0 : static_cast<int32_t>(std::clamp(depth, -kLimit, kLimit));
}

CLayerParticleSystemElement* NewElement(int32_t systemId)
{
    CLayerParticleSystemElement* element = Layer_NewParticleSystemElement();
    element->systemId = systemId;
    return element;
}

// The new element's id, or -1 (the element handed back) when it could not
// be added.
int32_t Placed(CLayerParticleSystemElement* element, int32_t id)
{
    if (id < 0)
        Layer_GiveElement(element);
    return id;
}

int32_t AddToLayer(CLayer* layer, int32_t systemId)
{
    CLayerParticleSystemElement* element = NewElement(systemId);
    return Placed(element, Layer_AddElement(Run_CurrentRoom, layer, element, true));
}

int32_t AddAtDepth(float depth, int32_t systemId)
{
    CLayerParticleSystemElement* element = NewElement(systemId);
    return Placed(element, Layer_AddElementAtDepth(Run_CurrentRoom, LayerDepth(depth), element, true, true));
}

// The layer of the current room that holds the system's element, or null.
CLayer* LayerOf(const CParticleSystem& s)
{
    CLayer* layer = nullptr;
    if (s.elementId < 0 || Layer_FindElement(Run_CurrentRoom, s.elementId, &layer) == nullptr)
        return nullptr;
    return layer;
}

// The element's world transform: scaled, rotated, then moved to the
// element's place on its layer.
void ElementTransform(const CLayer* layer, const CLayerParticleSystemElement* e, float out[16])
{
    float scale[16], rotation[16], scaled[16];
    Matrix_Identity(scale);
    scale[0] = e->xscale;
    scale[5] = e->yscale;
    Matrix_BuildRotationZ(rotation, e->angle);
    Matrix_Multiply(scaled, scale, rotation);
    float move[16];
    Matrix_Identity(move);
    // Entries 12 and 13 hold the x and y translation: x 10 on a layer at x 5 gives 15. The move is
    // multiplied in last, so it is neither scaled nor rotated.
    move[12] = e->x + (layer != nullptr ? layer->x : 0.0f);
    move[13] = e->y + (layer != nullptr ? layer->y : 0.0f);
    Matrix_Multiply(out, scaled, move);
}

bool IsIdentity(const float m[16])
{
    float identity[16];
    Matrix_Identity(identity);
    return std::equal(m, m + 16, identity);
}
} // namespace

int32_t ParticleSystem_Create(int32_t layerId, bool persistent)
{
    return ParticleSystem_CreateOnElement(layerId, persistent, nullptr);
}

int32_t ParticleSystem_CreateOnElement(int32_t layerId, bool persistent, CLayerParticleSystemElement* element)
{
    CLayer* layer = nullptr;
    bool inCurrentRoom = false;
    if (element == nullptr) {
        // These checks come before AddRecord, so a refused call leaves no empty system in the
        // table.
        if (!g_fFormat2)
            return -1;
        if (layerId != -1) {
            CRoom* target = Layer_GetTargetRoom();
            layer = Layer_FindById(target, layerId);
            if (layer == nullptr)
                return -1;
            inCurrentRoom = target == Run_CurrentRoom;
        }
    }
    const int32_t id = ParticleSystem_AddRecord();
    CParticleSystem& s = *ParticleSystem_Get(id);
    s.destroyAtRoomEnd = !persistent;
    // A given element is only linked both ways; nothing is added to the current room, and without
    // a layer the depth stays 0.
    if (element != nullptr) {
        element->systemId = id;
        s.elementId = element->id;
        if (element->layer != nullptr)
            s.depth = static_cast<float>(element->layer->depth);
        return id;
    }
    if (layer != nullptr)
        s.depth = static_cast<float>(layer->depth);
    if (!inCurrentRoom) {
        // Without a current room the system waits for the next room start.
        s.elementId = AddAtDepth(0.0f, id);
        return id;
    }
    s.elementId = AddToLayer(layer, id);
    if (s.elementId < 0) {
        // AddToLayer has already handed the element back; the record goes too, so a failed create
        // leaves nothing behind.
        ParticleSystem_Destroy(id);
        return -1;
    }
    return id;
}

int32_t ParticleSystem_GetLayer(int32_t system)
{
    const CParticleSystem* s = ParticleSystem_Get(system);
    const CLayer* layer = s != nullptr ? LayerOf(*s) : nullptr;
    return layer != nullptr ? layer->id : -1;
}

void ParticleSystem_SetLayer(int32_t system, int32_t layerId)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    CLayer* layer = g_fFormat2 ? Layer_FindById(Run_CurrentRoom, layerId) : nullptr;
    // Both are checked before the old element is deleted, so a failed lookup leaves the system
    // where it is.
    if (s == nullptr || layer == nullptr)
        return;
    ParticleSystem_DeleteElement(*s);
    // Replaces the stored depth too, so a change still in the pending list uses the layer's depth
    // and not the earlier request.
    s->depth = static_cast<float>(layer->depth);
    s->elementId = AddToLayer(layer, system);
    if (s->elementId < 0)
        s->elementId = AddAtDepth(s->depth, system);
}

void ParticleSystem_SetDepth(int32_t system, float depth)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr)
        return;
    s->depth = depth;
    // A repeated call only updates the stored depth: setting 100 and then -50 before the pass
    // lists the system once and moves it once, to -50.
    if (std::find(s_pendingDepths.begin(), s_pendingDepths.end(), system) == s_pendingDepths.end()) {
        if (s_pendingDepths.capacity() == 0)
            s_pendingDepths.reserve(32);
        s_pendingDepths.push_back(system);
    }
}

void ParticleSystem_ApplyDepthChange(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    // An id destroyed since it was listed finds no record and is skipped.
    if (s == nullptr)
        return;
    ParticleSystem_DeleteElement(*s);
    s->elementId = AddAtDepth(s->depth, system);
}

void ParticleSystem_ApplyPendingDepths()
{
    for (int32_t system : s_pendingDepths)
        ParticleSystem_ApplyDepthChange(system);
    s_pendingDepths.clear();
}

int32_t ParticleSystem_PendingDepthCount()
{
    return static_cast<int32_t>(s_pendingDepths.size());
}

void ParticleSystem_RoomEnd()
{
    for (int32_t id = 0; id < ParticleSystem_TableLength(); ++id) {
        CParticleSystem* s = ParticleSystem_Get(id);
        if (s == nullptr)
            continue;
        // Read before the element is deleted, since the layer is found through it.
        const CLayer* layer = LayerOf(*s);
        s->carriedLayer.clear();
        // A system on a dynamic or unnamed layer carries no name and is placed by depth alone in
        // the next room.
        if (!s->destroyAtRoomEnd && layer != nullptr && !layer->dynamic && layer->name != nullptr)
            s->carriedLayer = layer->name;
        ParticleSystem_DeleteElement(*s);
        if (s->destroyAtRoomEnd)
            ParticleSystem_Destroy(id);
    }
}

void ParticleSystem_RoomStart()
{
    CRoom* room = Run_CurrentRoom;
    for (int32_t id = 0; id < ParticleSystem_TableLength(); ++id) {
        CParticleSystem* s = ParticleSystem_Get(id);
        // A system that already has an element, such as one bound to an element of the new room,
        // keeps it.
        if (s == nullptr || s->elementId >= 0)
            continue;
        if (!s->carriedLayer.empty()) {
            CLayer* layer = Layer_FindByName(room, s->carriedLayer.c_str());
            if (layer == nullptr && room != nullptr)
                layer = Layer_Create(room, LayerDepth(s->depth), s->carriedLayer.c_str());
            if (layer != nullptr)
                s->elementId = AddToLayer(layer, id);
            s->carriedLayer.clear();
        }
        // Reached without a carried name, and also when the named layer did not take the element.
        if (s->elementId < 0)
            s->elementId = AddAtDepth(s->depth, id);
    }
}

void ParticleSystem_BindRoomElement(CLayerParticleSystemElement* element)
{
    // An element that already names a system does not get a second one.
    if (element->systemId < 0 && ParticleAsset_System(element->assetIndex) != nullptr)
        ParticleSystem_CreateFromAsset(element->assetIndex, -1, false, element);
}

void ParticleSystem_DrawElement(const CLayer* layer, const CLayerParticleSystemElement* element)
{
    const CParticleSystem* s = ParticleSystem_Get(element->systemId);
    // The ids must agree both ways, so an element that its system has since left draws nothing.
    if (s == nullptr || !s->automaticDraw || s->elementId != element->id)
        return;
    float transform[16];
    ElementTransform(layer, element, transform);
    // The comparison is exact; an element without any offset, scale or turn leaves the world
    // matrix alone.
    if (IsIdentity(transform)) {
        ParticleSystem_Draw(element->systemId, element->blend, element->alpha);
        return;
    }
    float saved[16];
    Graphics::GetMatrix(MATRIX_WORLD, saved);
    float world[16];
    // The element's transform applies first, then the world matrix in force, which is put back
    // afterwards so that later drawing does not inherit the transform.
    Matrix_Multiply(world, transform, saved);
    Graphics::SetMatrix(MATRIX_WORLD, world);
    ParticleSystem_Draw(element->systemId, element->blend, element->alpha);
    Graphics::SetMatrix(MATRIX_WORLD, saved);
}

void ParticleSystem_DeleteElement(CParticleSystem& system)
{
    if (system.elementId >= 0)
        Layer_DeleteElement(Run_CurrentRoom, system.elementId, true, false);
    // With the id at -1 a second call does nothing, which lets RoomEnd delete the element and then
    // call Destroy.
    system.elementId = -1;
}

void ParticleSystem_MoveToDepthZero(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr)
        return;
    const CLayer* layer = LayerOf(*s);
    // Any layer at depth 0 will do, so a system on a named one stays there. The stored depth is
    // not touched here; ParticleSystem_Clear has set it to 0 before the call.
    if (layer != nullptr && layer->depth == 0)
        return;
    ParticleSystem_DeleteElement(*s);
    s->elementId = AddAtDepth(0.0f, system);
}

void ParticleSystem_ResetLayers()
{
    s_pendingDepths.clear();
    s_pendingDepths.shrink_to_fit();
}
