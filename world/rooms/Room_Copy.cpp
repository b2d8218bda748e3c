/*
 * Fills a room from another one: settings, views, layers and records first, then tiles and
 * instances. Instances come from two sources, the stored records when asked for and the source's
 * running instances, which are always copied. The remaining methods edit a room's own records and
 * its lists of effect layer and sequence element ids. A record added there makes no instance by
 * itself; that happens when CopyFrom reads it with createInstances set.
 */
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InternalObject.h"
#include "world/instances/InstanceImage.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_ReadLayers.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cstring>

namespace {

// An instance made from a record; no event runs (room start runs them).
CInstance* CreateFromRecord(CRoom* room, const RoomInstanceRecord& r)
{
    auto* instance = new CInstance(static_cast<float>(r.x), static_cast<float>(r.y), r.id, r.object, false);
    Instance_SetObjectIndex(instance, r.object, true);
    instance->m_pCreationCode = Code_GetByIndex(r.creationCode);
    instance->m_pPreCreateCode = Code_GetByIndex(r.preCreateCode);
    Instance_SetImageXScale(instance, r.xscale);
    Instance_SetImageYScale(instance, r.yscale);
    instance->m_imageSpeed = r.imageSpeed;
    instance->m_imageIndex = static_cast<float>(r.imageIndex);
    // The colour packs the blend into the low 24 bits and the alpha into the top byte: 0x80FFFFFF
    // gives blend 0xFFFFFF and alpha 128/255, about 0.5.
    instance->m_imageBlend = r.colour & 0xFFFFFFu;
    instance->m_imageAlpha = static_cast<float>(r.colour >> 24) / 255.0f;
    Instance_UpdateIdentityTransformFlag(instance);
    Instance_SetImageAngle(instance, r.angle);
    // The record's codes run later outside any event: they see the object
    // of the last instance made here.
    g_EventObjectIndex = r.object;
    Instance_CreatePhysicsBody(instance, room);
    // The element copied with the room's layers already knows its layer. Only the id is noted
    // here; Layer_AddInstance can later use it to place the instance on that layer and take over
    // the waiting element.
    CLayerInstanceElement** element = room->m_instanceElementMap.FindValue(r.id);
    if (element != nullptr && (*element)->layer != nullptr)
        instance->m_layerId = (*element)->layer->id;
    room->m_active.Append(instance);
    Instance_IdTable().Insert(instance->m_id, instance);
    Instance_MarkCollisionDirty(instance);
    return instance;
}

// A copy of a running instance with its own list membership.
CInstance* CopyInstance(const CInstance* source)
{
    auto* copy = new CInstance(source->m_x, source->m_y, source->m_id, Object_InternalIndex(), false);
    Instance_CopyFrom(copy, source, true);
    // Set again after the copy, so that the new instance answers to the source's id whatever
    // Instance_CopyFrom wrote.
    copy->m_id = source->m_id;
    return copy;
}

} // namespace

void CRoom::CopyFrom(const CRoom* source, bool clearFirst, bool createInstances)
{
    // A null source leaves the room as it was: even the clearing is skipped.
    if (source == nullptr)
        return;
    if (clearFirst)
        Clear();
    // Each room holds its own caption string, so the old one is freed and the new one duplicated.
    MemoryManager::Free(m_pCaption);
    m_pCaption = VM_StrDup(source->m_pCaption);
    m_width = source->m_width;
    m_height = source->m_height;
    m_speed = source->m_speed;
    m_persistent = source->m_persistent;
    m_colour = source->m_colour;
    m_showColour = source->m_showColour;
    m_hasCreationCodeText = source->m_hasCreationCodeText;
    m_creationCodeId = source->m_creationCodeId;
    m_physicsWorld = source->m_physicsWorld;
    m_gravityX = source->m_gravityX;
    m_gravityY = source->m_gravityY;
    m_pixelsToMetres = source->m_pixelsToMetres;
    CopyPhysicsWorld(source);
    // The slots' contents are assigned, not their pointers, so the two rooms never share a slot.
    for (int32_t i = 0; i < ROOM_BACKGROUND_SLOTS; ++i)
        *m_pBackgrounds[i] = *source->m_pBackgrounds[i];
    m_viewsEnabled = source->m_viewsEnabled;
    m_clearViewBackground = source->m_clearViewBackground;
    m_clearDisplayBuffer = source->m_clearDisplayBuffer;
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        RoomView& view = *m_pViews[i];
        // The surface belongs to this room's view and has to survive the assignment of the whole
        // record.
        const int32_t surface = view.surfaceId;
        view = *source->m_pViews[i];
        view.surfaceId = surface;
        // With the layer system each copy has its own clone of the camera.
        if (g_fFormat2) {
            const CCamera* clone = CameraManager().CloneCamera(source->m_pViews[i]->cameraId);
            // The assignment above brought in the source's camera id; without a clone it becomes
            // -1 so that the two views do not share one camera.
            view.cameraId = clone != nullptr ? clone->m_id : -1;
        }
    }
    // Has to run before instances are made, because CreateFromRecord looks up their elements to
    // learn the layer.
    Layer_CopyRoomLayers(this, source);

    // Records: a room that owns its records gets copies; others share the
    // source's (copied here, as the records are held by value).
    m_hasRoomRecord = source->m_hasRoomRecord || m_ownsRecords != 0;
    m_instanceRecords = source->m_instanceRecords;
    m_tileRecords = source->m_tileRecords;
    m_sequenceIndices = source->m_sequenceIndices;
    m_hasInstanceRecordList = source->m_hasInstanceRecordList;

    if (createInstances && source->m_hasRoomRecord) {
        for (const RoomInstanceRecord& r : source->m_instanceRecords) {
            // A record whose object is missing makes no instance at all.
            if (r.object < 0 || Object_Find(r.object) == nullptr || Room_IsCarried(r.id))
                continue;
            CreateFromRecord(this, r);
            // Lists just the instances made from records, in record order; the copies of running
            // instances further down are not entered.
            m_createdIds.push_back(r.id);
        }
    }
    // Tiles built from records replace whatever the room held. Otherwise the source's running
    // tiles are taken over, except by a room that owns its records, which keeps its present ones.
    if (createInstances && source->m_hasRoomRecord) {
        m_tiles.clear();
        for (const RoomTileRecord& t : source->m_tileRecords) {
            RoomTile tile;
            tile.x = static_cast<float>(t.x);
            tile.y = static_cast<float>(t.y);
            tile.depth = static_cast<float>(t.depth);
            tile.backgroundIndex = t.background;
            tile.left = t.left;
            tile.top = t.top;
            tile.width = t.width;
            tile.height = t.height;
            tile.id = t.id;
            tile.xscale = t.xscale;
            tile.yscale = t.yscale;
            // Same packing as an instance record's colour: blend in the low 24 bits, alpha in the
            // top byte.
            tile.blend = static_cast<int32_t>(t.colour & 0xFFFFFFu);
            tile.alpha = static_cast<float>(t.colour >> 24) / 255.0f;
            tile.visible = 1;
            m_tiles.push_back(tile);
        }
    } else if (m_ownsRecords == 0) {
        m_tiles = source->m_tiles;
    }

    // The source has to be another room unless this one was cleared first: a list that gains a
    // copy at every step of its own walk would have no end.
    for (CInstance* instance = source->m_active.Head(); instance != nullptr; instance = source->m_active.Next(instance)) {
        CInstance* copy = CopyInstance(instance);
        m_active.Append(copy);
        Instance_IdTable().Insert(copy->m_id, copy);
    }
    for (CInstance* instance = source->m_inactive.Head(); instance != nullptr;
         instance = source->m_inactive.Next(instance)) {
        CInstance* copy = CopyInstance(instance);
        // Inactive instances stay in the inactive list, in the same order as in the source.
        m_inactive.Append(copy);
        Instance_IdTable().Insert(copy->m_id, copy);
    }
}

void CRoom::CreateBlankRecord()
{
    m_hasRoomRecord = true;
    // Ownership matters to CopyFrom: the room then keeps its tiles when none are built from
    // records, and counts as having a room record.
    m_ownsRecords = 1;
    m_speed = 30;
    m_instanceRecords.clear();
    m_tileRecords.clear();
    // The list is empty but counts as present, unlike after ClearInstanceRecords, which marks it
    // absent.
    m_hasInstanceRecordList = true;
}

int32_t CRoom::AddInstanceRecord(float x, float y, int32_t object)
{
    RoomInstanceRecord r;
    // Positions are stored as whole numbers, cut toward zero: 10.9 becomes 10 and -3.7 becomes -3.
    r.x = static_cast<int32_t>(x);
    r.y = static_cast<int32_t>(y);
    r.object = object;
    r.id = Room_NextInstanceId();
    r.creationCode = -1;
    r.preCreateCode = -1;
    r.imageIndex = 0;
    // Read back by CreateFromRecord as blend 0xFFFFFF with alpha 255/255, that is 1.
    r.colour = 0xFFFFFFFFu;
    m_instanceRecords.push_back(r);
    m_hasInstanceRecordList = true;
    return r.id;
}

void CRoom::ClearInstanceRecords()
{
    m_instanceRecords.clear();
    m_hasInstanceRecordList = false;
}

void CRoom::AddEffectLayer(int32_t layerId)
{
    // An id is entered once, so the single removal in RemoveEffectLayer is enough to drop it.
    if (std::find(m_effectLayers.begin(), m_effectLayers.end(), layerId) == m_effectLayers.end())
        m_effectLayers.push_back(layerId);
}

namespace {

// Removes the first equal entry; the last entry takes its place.
void RemoveSwapLast(std::vector<int32_t>& ids, int32_t id)
{
    // Removing 5 from 3, 5, 8, 9 leaves 3, 9, 8, so callers cannot rely on the order. An id that
    // is not listed changes nothing, and an empty list is no special case.
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end())
        return;
    *it = ids.back();
    // When the match is the last entry it is assigned to itself and then dropped here.
    ids.pop_back();
}

} // namespace

void CRoom::RemoveEffectLayer(int32_t layerId)
{
    RemoveSwapLast(m_effectLayers, layerId);
}

void CRoom::RemoveSequenceElement(int32_t elementId)
{
    RemoveSwapLast(m_sequenceElements, elementId);
}
