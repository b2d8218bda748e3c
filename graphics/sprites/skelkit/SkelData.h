// Skeleton data of the skeleton kit: bones, slots, skins with region
// attachments and keyed animations, read from the kit's JSON (FORMAT.md).
#pragma once

#include "graphics/sprites/skelkit/SkelAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SkelBoneData
{
    std::string name;
    int32_t parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

enum SkelBlend : int32_t
{
    SKEL_BLEND_NORMAL = 0,
    SKEL_BLEND_ADDITIVE = 1,
    SKEL_BLEND_MULTIPLY = 2,
    SKEL_BLEND_SCREEN = 3,
};

struct SkelSlotData
{
    std::string name;
    int32_t index = 0;
    int32_t bone = 0;
    float color[4] = {1, 1, 1, 1};
    float dark[3] = {0, 0, 0}; // the two-colour tint's dark colour; black when the slot has none
    std::string attachment;    // setup attachment, "" for none
    int32_t blend = SKEL_BLEND_NORMAL;
};

enum SkelAttachmentKind : int32_t
{
    SKEL_ATTACHMENT_REGION,      // a textured rectangle
    SKEL_ATTACHMENT_MESH,        // textured triangles
    SKEL_ATTACHMENT_BOUNDINGBOX, // a collision polygon
    SKEL_ATTACHMENT_CLIPPING,    // a polygon that clips the slots up to its end slot
};

// What a slot shows, placed on the slot's bone.
struct SkelAttachment
{
    int32_t kind = SKEL_ATTACHMENT_REGION;
    std::string name;
    const SkelAtlasRegion* region = nullptr;
    const SkelAtlasPage* page = nullptr; // the region's page, whose record names its texture
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float color[4] = {1, 1, 1, 1};
    float offset[8] = {}; // corners in bone space: bottom-left, top-left, top-right, bottom-right
    float uvs[8] = {};
    // Meshes, bounding boxes and clipping polygons: points in bone space
    // (x, y pairs); meshes add a texture coordinate pair per point and
    // triangles as point indices.
    std::vector<float> vertices;
    std::vector<float> meshUVs;
    std::vector<uint16_t> triangles;
    int32_t endSlot = -1; // clipping: the last slot clipped
    void UpdateOffset();
    // Points that ComputeWorldVertices writes (4 for a region).
    int32_t WorldVertexCount() const;
};

struct SkelSkinEntry
{
    int32_t slot;
    std::shared_ptr<const SkelAttachment> attachment; // shared by skins made from this one
};

struct SkelSkin
{
    std::string name;
    std::vector<SkelSkinEntry> entries;
    const SkelAttachment* Find(int32_t slot, const char* name) const;
    // Adds the other skin's attachments (those of a slot and name it has
    // already stay).
    void AddSkin(const SkelSkin& other);
};

enum SkelTimelineKind : int32_t
{
    SKEL_TIMELINE_ROTATE,
    SKEL_TIMELINE_TRANSLATE,
    SKEL_TIMELINE_SCALE,
    SKEL_TIMELINE_COLOR,
    SKEL_TIMELINE_ATTACHMENT,
    SKEL_TIMELINE_DRAWORDER,
};

// Keys of one value set over time; a key's curve shapes the way to the next:
// linear, stepped, or a Bezier curve through (0, 0), the two control points
// and (1, 1).
struct SkelKey
{
    float time = 0;
    float values[4] = {};
    bool stepped = false;
    bool bezier = false;
    float curve[4] = {};
    std::string name;           // attachment keys
    std::vector<int32_t> order; // draw-order keys: slot indices in draw order, empty for the setup order
};

struct SkelEventData
{
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// An event keyed in an animation, with the values it carries.
struct SkelEvent
{
    float time = 0;
    int32_t data = 0; // index into SkelData::events
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkelTimeline
{
    int32_t kind = SKEL_TIMELINE_ROTATE;
    int32_t target = 0; // bone or slot index
    std::vector<SkelKey> keys;
};

struct SkelAnimation
{
    std::string name;
    float duration = 0;
    std::vector<SkelTimeline> timelines;
    std::vector<SkelEvent> events; // in time order
    bool hasEventTimeline = false;
};

struct SkelData
{
    std::vector<SkelBoneData> bones;
    std::vector<SkelSlotData> slots;
    std::vector<SkelSkin> skins;
    std::vector<SkelAnimation> animations;
    std::vector<SkelEventData> events;
    const SkelSkin* defaultSkin = nullptr;

    int32_t FindBone(const char* name) const;
    int32_t FindSlot(const char* name) const;
    const SkelSkin* FindSkin(const char* name) const;
    const SkelAnimation* FindAnimation(const char* name) const;
};

// Reads skeleton JSON against the atlas that holds its regions; null with
// the reason in `error` when the text is malformed, names something missing,
// exceeds the kit's limits or uses constraints (which the kit leaves out).
std::unique_ptr<SkelData> SkelData_ReadJson(const char* text, size_t length, const SkelAtlas& atlas,
                                            std::string& error);
