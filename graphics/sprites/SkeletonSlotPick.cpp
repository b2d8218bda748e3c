// Slot picking: the slots whose attachments lie under a point, in the
// kit's world space (the instance's angle is not applied).
#include "base/memory/MemoryManager.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "runtime/datastructures/Support_DsList.h"

#include <iterator>

namespace
{
// Which side of the edge A-B the point lies on.
float Edge(const float* a, const float* b, float px, float py)
{
    // For A (0,0), B (10,0) and the point (5,5) this gives 0 x 5 - 10 x 5 = -50; a point on the
    // line gives 0.
    return (b[1] - a[1]) * (px - a[0]) - (b[0] - a[0]) * (py - a[1]);
}

// The array w holds n x,y pairs. Comparisons are strict, so a point exactly on an edge counts as
// outside.
bool Contains(const SkelAttachment& a, const float* w, int32_t n, float px, float py)
{
    switch (a.kind)
    {
    // The sign test is the reverse of the one for meshes and regions, so a box needs the opposite
    // winding to be hit.
    case SKEL_ATTACHMENT_BOUNDINGBOX:
        if (n < 2)
            return false;
        for (int32_t k = 0; k < n; ++k)
            if (!(Edge(w + 2 * k, w + 2 * ((k + 1) % n), px, py) > 0))
                return false;
        return true;
    case SKEL_ATTACHMENT_MESH:
        // Indices come in threes, and an incomplete last triple is skipped.
        for (size_t t = 0; t + 2 < a.triangles.size(); t += 3)
        {
            const float* A = w + 2 * a.triangles[t];
            const float* B = w + 2 * a.triangles[t + 1];
            const float* C = w + 2 * a.triangles[t + 2];
            if (Edge(A, B, px, py) < 0 && Edge(B, C, px, py) < 0 && Edge(C, A, px, py) < 0)
                return true;
        }
        return false;
    case SKEL_ATTACHMENT_REGION:
        for (int32_t k = 0; k < 4; ++k)
            if (!(Edge(w + 2 * k, w + 2 * ((k + 1) % 4), px, py) < 0))
                return false;
        return true;
    default:
        return false;
    }
}
} // namespace

void CSkeletonSprite::FindSlotsAt(CSkeletonInstance& s, const char* animation, const char* skin, float frame, float x,
                                  float y, float xscale, float yscale, float angle, float px, float py,
                                  CDS_List& list, CInstance* instance)
{
    // The animation and skin chosen here stay on the instance after the call, and null leaves the
    // current one. Posing comes after both, since the world vertices below are computed from the
    // posed skeleton.
    list.Clear();
    if (animation != nullptr)
        s.SetAnimation(animation, true);
    if (skin != nullptr)
        s.SetSkinByName(skin);
    s.Pose(frame, x, y, xscale, yscale, angle, instance);
    const SkelSkeleton& skeleton = s.skeleton;
    // Collected bottom to top, listed top first.
    int32_t hits[1024];
    int32_t count = 0;
    for (const int32_t slot : skeleton.drawOrder)
    {
        const SkelAttachment* a = skeleton.slots[static_cast<size_t>(slot)].attachment;
        // Empty slots cannot be hit. Once 1024 hits are stored the remaining slots are passed
        // over, which keeps the array in bounds.
        if (a == nullptr || count == static_cast<int32_t>(std::size(hits)))
            continue;
        const int32_t n = a->WorldVertexCount();
        // Eight bytes hold one x,y pair of floats; asking for at least one pair avoids an empty
        // allocation.
        auto* world = static_cast<float*>(
            MemoryManager::Alloc(static_cast<uint64_t>(n > 0 ? n : 1) * 8, __FILE__, __LINE__, false));
        skeleton.ComputeWorldVertices(slot, *a, world);
        if (Contains(*a, world, n, px, py))
            hits[count++] = slot;
        MemoryManager::Free(world);
    }
    for (int32_t i = count - 1; i >= 0; --i)
    {
        RValue name;
        RValue_InitString(&name, skeleton.data.slots[static_cast<size_t>(hits[i])].name.c_str());
        list.Add(&name);
        RValue_Destroy(&name);
    }
}
