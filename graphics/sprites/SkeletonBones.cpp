// Bone setup values and poses of a skeleton instance, read into and written
// from script maps under the data-structure lock.
#include "graphics/sprites/SkeletonInstance.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cmath>

namespace
{
// The number under a key; false when the key is absent.
bool Number(const CDS_Map& map, const char* key, float& out)
{
    // The temporary key is destroyed before the absent case returns, so both paths release it.
    // When the key is absent, out keeps its value, which the setters below rely on: a map holding
    // only "angle" changes only the angle.
    RValue k;
    RValue_InitString(&k, key);
    const DsMapEntry* e = map.Find(&k);
    RValue_Destroy(&k);
    if (e == nullptr)
        return false;
    out = static_cast<float>(RValue_Real(&e->value));
    return true;
}
} // namespace

// The map of the index and the bone's index; null when either is missing.
CDS_Map* CSkeletonInstance::BoneMap(const char* bone, int32_t mapIndex, int32_t& index) const
{
    // A null or unknown bone gives -1 and the map is then not looked up. Callers take the DsLock
    // before calling and keep it while they use the returned map.
    index = bone != nullptr ? data.FindBone(bone) : -1;
    return index >= 0 ? DsMap_Get(mapIndex) : nullptr;
}

bool CSkeletonInstance::GetBoneData(const char* bone, int32_t mapIndex) const
{
    DsLock lock;
    int32_t index;
    CDS_Map* map = BoneMap(bone, mapIndex, index);
    if (map == nullptr)
        return false;
    const SkelBoneData& b = data.bones[static_cast<size_t>(index)];
    // Cleared only once bone and map are both found, so a failed call leaves the script's map as
    // it was.
    map->Clear();
    map->AddNamed("length", b.length, nullptr);
    map->AddNamed("x", b.x, nullptr);
    map->AddNamed("y", b.y, nullptr);
    map->AddNamed("angle", b.rotation, nullptr);
    map->AddNamed("xscale", b.scaleX, nullptr);
    map->AddNamed("yscale", b.scaleY, nullptr);
    // A root bone gets an empty parent name here, while GetBoneState leaves the key out for a
    // root.
    map->AddNamed("parent", 0, b.parent >= 0 ? data.bones[static_cast<size_t>(b.parent)].name.c_str() : "");
    return true;
}

// The setup values belong to the skeleton data, which every instance of the
// sprite shares, as the data's reader would.
bool CSkeletonInstance::SetBoneData(const char* bone, int32_t mapIndex)
{
    DsLock lock;
    int32_t index;
    CDS_Map* map = BoneMap(bone, mapIndex, index);
    if (map == nullptr)
        return false;
    auto& b = const_cast<SkelBoneData&>(data.bones[static_cast<size_t>(index)]);
    // Keys missing from the map keep their present setup value. The "parent" key that GetBoneData
    // writes is not read back, so the hierarchy cannot be changed this way.
    Number(*map, "length", b.length);
    Number(*map, "x", b.x);
    Number(*map, "y", b.y);
    Number(*map, "angle", b.rotation);
    Number(*map, "xscale", b.scaleX);
    Number(*map, "yscale", b.scaleY);
    return true;
}

bool CSkeletonInstance::GetBoneState(const char* bone, int32_t mapIndex)
{
    DsLock lock;
    int32_t index;
    CDS_Map* map = BoneMap(bone, mapIndex, index);
    if (map == nullptr)
        return false;
    // Reads the bone as it stands now; nothing is posed or recomputed here, so the world values
    // are those of the last transform update.
    const SkelBone& b = skeleton.bones[static_cast<size_t>(index)];
    map->Clear();
    map->AddNamed("x", b.x, nullptr);
    map->AddNamed("y", b.y, nullptr);
    map->AddNamed("angle", b.rotation, nullptr);
    map->AddNamed("xscale", b.scaleX, nullptr);
    map->AddNamed("yscale", b.scaleY, nullptr);
    map->AddNamed("worldX", b.worldX, nullptr);
    map->AddNamed("worldY", b.worldY, nullptr);
    map->AddNamed("worldAngleX", b.WorldRotationX(), nullptr);
    map->AddNamed("worldAngleY", b.WorldRotationY(), nullptr);
    map->AddNamed("worldScaleX", b.WorldScaleX(), nullptr);
    map->AddNamed("worldScaleY", b.WorldScaleY(), nullptr);
    map->AddNamed("appliedAngle", b.rotation, nullptr);
    const int32_t parent = data.bones[static_cast<size_t>(index)].parent;
    if (parent >= 0)
        map->AddNamed("parent", 0, data.bones[static_cast<size_t>(parent)].name.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneState(const char* bone, int32_t mapIndex)
{
    DsLock lock;
    int32_t index;
    CDS_Map* map = BoneMap(bone, mapIndex, index);
    if (map == nullptr)
        return false;
    SkelBone& b = skeleton.bones[static_cast<size_t>(index)];
    Number(*map, "angle", b.rotation);
    Number(*map, "xscale", b.scaleX);
    Number(*map, "yscale", b.scaleY);
    // The world position starts from the bone's present one, so a map without the world keys shows
    // no difference below and takes the local branch.
    float wx = b.worldX, wy = b.worldY;
    Number(*map, "worldX", wx);
    Number(*map, "worldY", wy);
    // Decides which pair of coordinates the script meant. With the bone at worldX 100, a map still
    // holding 100 and x 12 sets the local x to 12; a map holding worldX 105 is converted instead
    // and its "x" and "y" are ignored. The tolerance lets a position that went through the map
    // unchanged count as unchanged.
    if (std::fabs(wx - b.worldX) < 0.01f && std::fabs(wy - b.worldY) < 0.01f)
    {
        Number(*map, "x", b.x);
        Number(*map, "y", b.y);
        return true;
    }
    // Local x and y are relative to the parent, so a new world position is converted through the
    // parent's frame. The world values themselves follow at the next UpdateWorldTransform, for
    // instance in UpdateBounds.
    const int32_t parent = data.bones[static_cast<size_t>(index)].parent;
    const SkelBone& frame = parent >= 0 ? skeleton.bones[static_cast<size_t>(parent)] : b;
    frame.WorldToLocal(wx, wy, b.x, b.y);
    return true;
}
