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
    std::string attachment; // setup attachment, "" for none
    int32_t blend = SKEL_BLEND_NORMAL;
};

// A textured rectangle placed on its slot's bone.
struct SkelAttachment
{
    std::string name;
    const SkelAtlasRegion* region = nullptr;
    void* rendererObject = nullptr; // the region's page record
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float color[4] = {1, 1, 1, 1};
    float offset[8] = {}; // corners in bone space: bottom-left, top-left, top-right, bottom-right
    float uvs[8] = {};
    void UpdateOffset();
};

struct SkelSkinEntry
{
    int32_t slot;
    std::unique_ptr<SkelAttachment> attachment;
};

struct SkelSkin
{
    std::string name;
    std::vector<SkelSkinEntry> entries;
    const SkelAttachment* Find(int32_t slot, const char* name) const;
};

enum SkelTimelineKind : int32_t
{
    SKEL_TIMELINE_ROTATE,
    SKEL_TIMELINE_TRANSLATE,
    SKEL_TIMELINE_SCALE,
    SKEL_TIMELINE_COLOR,
    SKEL_TIMELINE_ATTACHMENT,
};

// Keys of one value set over time; a key's curve shapes the way to the next.
struct SkelKey
{
    float time = 0;
    float values[4] = {};
    bool stepped = false;
    std::string name; // attachment keys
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
};

struct SkelData
{
    std::vector<SkelBoneData> bones;
    std::vector<SkelSlotData> slots;
    std::vector<SkelSkin> skins;
    std::vector<SkelAnimation> animations;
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
