/*
 * Turns posed skeleton instances into triangles in the vertex batch. The drawing entry points
 * differ in where the instance comes from: the drawing instance's own, a temporary one on the
 * sprite's data, or a copy of another. Each selects animation and skin where needed, calls Pose
 * and hands the result to DrawSkeleton, which walks the slots in draw order. World vertices share
 * one growing buffer and the tint uniform one cache, both global to the file, so drawing must not
 * run on two threads at once. Collision outlines take the same Pose but are drawn as lines from
 * the bounds.
 */
#include "graphics/sprites/SkeletonDraw.h"

#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"
#include "graphics/backend/BatchVertices.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Primitives.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/objects/CInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// One buffer serves every attachment in turn. A pointer into it is good only until the next
// reservation, which may free it or hand the same memory out again.
float* s_worldVertices = nullptr;
int32_t s_worldCapacity = 0; // pairs

// The shader last seen by DrawSkeleton, its tint uniform (-1 when it has none) and the four values
// last sent, kept across draws to avoid needless flushes.
struct TintCache
{
    const Shader* shader = nullptr;
    int handle = -1;
    float sent[4] = {-1, -1, -1, -1};
} s_tint;

// Source and destination blend factors of a slot blend mode.
void BlendFactors(int32_t mode, bool premultiplied, uint32_t& source, uint32_t& destination)
{
    // Premultiplied textures change only the source factor of the normal and additive modes, from
    // 5 to 2. Multiply and screen use the same pair either way, and an unknown mode gets 5 and 6
    // whatever the flag says.
    switch (mode)
    {
    case SKEL_BLEND_NORMAL:
        source = premultiplied ? 2 : 5, destination = 6;
        return;
    case SKEL_BLEND_ADDITIVE:
        source = premultiplied ? 2 : 5, destination = 2;
        return;
    case SKEL_BLEND_MULTIPLY:
        source = 9, destination = 6;
        return;
    case SKEL_BLEND_SCREEN:
        source = 2, destination = 4;
        return;
    default:
        source = 5, destination = 6;
    }
}

// Each product of the channel's factors, truncated, keeps its low 8 bits.
uint32_t Channel(float product)
{
    // A product of 1 gives 255 and 0.5 gives 127. Values above 1 wrap rather than saturate: 1.2
    // gives 306, which leaves 50. Going through a signed 64-bit integer keeps negative products
    // defined as well.
    return static_cast<uint32_t>(static_cast<int64_t>(product * 255.0f)) & 0xFF;
}

// The texture of a region or mesh: its page record's entry page or texture.
TexturePage* AttachmentTexture(const SkelAttachment& a)
{
    // An attachment without a page gives a null texture, and DrawSkeleton then skips its
    // triangles.
    const int32_t page = a.page != nullptr ? SkeletonPage_Texture(a.page->rendererObject) : -1;
    return page >= 0 ? Texture_Get(page, false, false, false, true) : nullptr;
}

// Sends the tint uniform of a user shader when it changed: the slot's dark
// colour under the draw's tint.
void UpdateTint(const float dark[3], const float tint[3], float alpha, bool shaderChanged)
{
    if (s_tint.shader == nullptr || s_tint.handle == -1)
        return;
    const float value[4] = {dark[0] * tint[0], dark[1] * tint[1], dark[2] * tint[2], alpha};
    // Compared exactly, as any difference has to reach the shader. A changed shader is always sent
    // the values, because the cache only tells what the previous one received.
    if (!shaderChanged && std::equal(value, value + 4, s_tint.sent))
        return;
    // Vertices already in the batch were meant for the old tint, so they must be drawn before the
    // uniform changes.
    Graphics::Flush();
    std::copy(value, value + 4, s_tint.sent);
    const double values[4] = {value[0], value[1], value[2], value[3]};
    Shader_SetUniformF(s_tint.handle, 4, values);
}

// A skeleton instance for one draw: the instance's own, else a temporary
// one on the data.
struct DrawSkeletonFor
{
    // The unique pointer owns the temporary and the raw pointer names whichever instance is used,
    // so this object has to live until the draw is over. Changes made through it to an instance's
    // own skeleton remain after the draw.
    DrawSkeletonFor(const SkelData& data, CInstance* instance)
    {
        skeleton = instance != nullptr ? instance->GetSkeletonAnimation() : nullptr;
        if (skeleton == nullptr)
        {
            temporary = std::make_unique<CSkeletonInstance>(data);
            skeleton = temporary.get();
        }
    }
    std::unique_ptr<CSkeletonInstance> temporary;
    CSkeletonInstance* skeleton;
};

void SetSkinUnlessCurrent(CSkeletonInstance& s, const char* skin)
{
    // A null name stands for the data's default skin; if there is none either, the present skin
    // stays. The setup pose is restored in every case, even when the skin was already the right
    // one.
    if (skin == nullptr)
        skin = s.data.defaultSkin != nullptr ? s.data.defaultSkin->name.c_str() : nullptr;
    if (skin != nullptr && std::strcmp(s.GetSkinName(), skin) != 0)
        s.SetSkinByName(skin);
    s.skeleton.SetToSetupPose();
}
} // namespace

float* SkeletonDraw_ReserveWorldVertices(int32_t n)
{
    if (n > s_worldCapacity)
    {
        // The old block is freed before the new one is allocated, so its contents are lost;
        // callers fill the buffer afresh. Sizes go up to a power of two to make growth rare: 100
        // points reserve 128 pairs of floats, 1024 bytes.
        MemoryManager::Free(s_worldVertices);
        s_worldCapacity = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(n)));
        s_worldVertices = static_cast<float*>(
            MemoryManager::AllocAligned(static_cast<uint64_t>(s_worldCapacity) * 8, 128, __FILE__, __LINE__, false));
    }
    return s_worldVertices;
}

void CSkeletonSprite::DrawSkeleton(CSkeletonInstance& instance, uint32_t colour, float alpha, float angle, float cx,
                                   float cy)
{
    // Expects an instance that is already posed. Its world vertices carry position and scale but
    // not the draw angle, which is applied to each vertex below, about (cx, cy).
    const SkelSkeleton& skeleton = instance.skeleton;
    const bool blendModes = g_DrawSwitches.skeletonBlendModes;
    uint32_t saved[4] = {};
    constexpr int kStates[4] = {RS_SRCBLEND, RS_DESTBLEND, RS_SRCBLENDALPHA, RS_DESTBLENDALPHA};
    // Slots overwrite these four states, so they are saved here and put back after the last slot.
    if (blendModes)
        for (int i = 0; i < 4; ++i)
            saved[i] = RenderStateManager::GetRenderState(kStates[i]);
    // The draw colour holds red in its lowest byte, then green and blue, matching the channel
    // order of the slot and attachment colours.
    const float tint[3] = {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                           static_cast<float>((colour >> 16) & 0xFF) / 255.0f};
    const Shader* shader = Shader_GetPending();
    bool shaderChanged = false;
    // The uniform is looked up by name only when the shader differs from the one of the last
    // skeleton drawn.
    if (shader != s_tint.shader)
    {
        s_tint.shader = shader;
        shaderChanged = true;
        s_tint.handle = shader != nullptr ? Shader_GetUniform(shader, "vr_SpineTintBlackColour") : -1;
    }
    const double theta = -static_cast<double>(angle) * 3.1415927 / 180.0;
    const float c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
    const float depth = GR_GetDepth();

    for (const int32_t slotIndex : skeleton.drawOrder)
    {
        const SkelSlot& slot = skeleton.slots[static_cast<size_t>(slotIndex)];
        const SkelAttachment* a = slot.attachment;
        if (a == nullptr)
        {
            // A clip can be set to end at a slot that shows nothing, so the clipper is told about
            // empty slots too.
            if (clipper)
                clipper->ClipEnd(slotIndex);
            continue;
        }
        const SkelSlotData& slotData = skeleton.data.slots[static_cast<size_t>(slotIndex)];
        if (blendModes)
        {
            uint32_t src, dst;
            BlendFactors(slotData.blend, premultiplied != 0, src, dst);
            RenderStateManager::SetRenderState(RS_SRCBLEND, src);
            RenderStateManager::SetRenderState(RS_SRCBLENDALPHA, src);
            RenderStateManager::SetRenderState(RS_DESTBLEND, dst);
            RenderStateManager::SetRenderState(RS_DESTBLENDALPHA, dst);
        }
        const bool textured = a->kind == SKEL_ATTACHMENT_REGION || a->kind == SKEL_ATTACHMENT_MESH;
        static const float kWhite[4] = {1, 1, 1, 1};
        // Only regions and meshes bring their own colour; other kinds multiply by white, which
        // changes nothing.
        const float* ac = textured ? a->color : kWhite;
        // Skeleton, slot, attachment and draw colours multiply per channel. Alpha goes to the top
        // byte and red to the lowest.
        const uint32_t packed = Channel(skeleton.color[3] * slot.color[3] * ac[3] * alpha) << 24 |
                                Channel(skeleton.color[2] * slot.color[2] * ac[2] * tint[2]) << 16 |
                                Channel(skeleton.color[1] * slot.color[1] * ac[1] * tint[1]) << 8 |
                                Channel(skeleton.color[0] * slot.color[0] * ac[0] * tint[0]);
        // Comes before this slot's vertices are queued, since it may flush the batch. The forced
        // send is used up by the first slot that shows something; later slots send only when their
        // dark colour differs.
        UpdateTint(slot.dark, tint, alpha, shaderChanged);
        shaderChanged = false;

        static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
        const float* vertices = nullptr;
        const float* uvs = nullptr;
        const uint16_t* indices = nullptr;
        int32_t indexCount = 0;
        if (a->kind == SKEL_ATTACHMENT_CLIPPING)
        {
            // Made at the first clipping attachment and then kept by the sprite, so skeletons
            // without clipping never pay for one. The continue also passes over the ClipEnd at the
            // foot of the loop.
            if (!clipper)
                clipper = std::make_unique<SkelClipper>();
            clipper->ClipStart(skeleton, slotIndex, *a);
            continue;
        }
        if (textured)
        {
            // The buffer is read again before the next slot reserves it, by the clipper or by the
            // vertex loop below, so one buffer is enough.
            float* world = SkeletonDraw_ReserveWorldVertices(a->WorldVertexCount());
            skeleton.ComputeWorldVertices(slotIndex, *a, world);
            vertices = world;
            uvs = a->kind == SKEL_ATTACHMENT_REGION ? a->uvs : a->meshUVs.data();
            indices = a->kind == SKEL_ATTACHMENT_REGION ? kQuad : a->triangles.data();
            indexCount = a->kind == SKEL_ATTACHMENT_REGION ? 6 : static_cast<int32_t>(a->triangles.size());
        }
        TexturePage* page = textured ? AttachmentTexture(*a) : nullptr;
        // The clipped triangles replace vertices, coordinates and indices together, as the new
        // indices refer to the clipper's own arrays. If everything is cut away the count becomes 0
        // and nothing is allocated.
        if (clipper && clipper->IsClipping() && indexCount > 0)
        {
            clipper->ClipTriangles(vertices, indices, indexCount / 3, uvs);
            vertices = clipper->outVertices.data();
            uvs = clipper->outUVs.data();
            indices = clipper->outTriangles.data();
            indexCount = static_cast<int32_t>(clipper->outTriangles.size());
        }
        if (indexCount > 0 && page != nullptr && page->texture != nullptr)
        {
            // The batch takes plain triangle lists, so each index becomes a vertex of its own: a
            // region's 4 corners become 6 vertices of 24 bytes.
            auto* out = static_cast<BatchVertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, page->texture, 24, indexCount));
            for (int32_t k = 0; k < indexCount; ++k)
            {
                const uint16_t i = indices[k];
                // Texture coordinates stay as they are; only the position is turned, about (cx,
                // cy) and in the same sense as UpdateBounds turns the polygons.
                const float X = vertices[2 * i] - cx, Y = vertices[2 * i + 1] - cy;
                out[k] = BatchVertex24{uvs[2 * i], uvs[2 * i + 1], packed, X * c - Y * s + cx, X * s + Y * c + cy, depth};
            }
        }
        if (clipper)
            clipper->ClipEnd(slotIndex);
    }
    // Closes a clip whose end slot was never reached, so that it does not carry over to the next
    // skeleton drawn with this sprite.
    if (clipper)
        clipper->ClipEnd();
    if (blendModes)
        for (int i = 0; i < 4; ++i)
            RenderStateManager::SetRenderState(kStates[i], saved[i]);
}

void CSkeletonSprite::Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                           float alpha)
{
    CInstance* instance = g_pCurrentDrawingInstance;
    CSkeletonInstance* own = instance != nullptr ? instance->GetSkeletonAnimation() : nullptr;
    // Without an own skeleton the draw falls to a temporary instance with the first animation and
    // the default choice of skin.
    if (own == nullptr)
    {
        DrawWithAnimation(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
        return;
    }
    // Passing the instance lets Pose raise the animation update event. Bone changes made there are
    // drawn too, because Pose updates the world transforms again after the event.
    own->Pose(frame, x, y, xscale, yscale, angle, instance);
    DrawSkeleton(*own, colour, alpha, angle, own->skeleton.x, own->skeleton.y);
    if (own->drawCollision)
        SkeletonDraw_Bounds(own->bounds);
}

void CSkeletonSprite::DrawWithAnimation(const char* animation, const char* skin, float frame, float x, float y,
                                        float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                        CInstance* instance)
{
    if (!data)
        return;
    // Must stay in scope until DrawSkeleton returns, since it may own the instance being drawn.
    DrawSkeletonFor use(*data, instance);
    CSkeletonInstance& s = *use.skeleton;
    const SkelAnimation* before = s.current;
    if (animation != nullptr)
    {
        // An animation already on track 0 is left alone, so drawing it every frame does not start
        // it over.
        if (s.tracks[0].animation == nullptr || s.tracks[0].animation->name != animation)
            s.SetAnimation(animation, true);
    }
    else
        s.SetAnimation(nullptr, true);
    if (skin != nullptr)
    {
        if (std::strcmp(s.GetSkinName(), skin) != 0)
            s.SetSkinByName(skin);
    }
    else
        s.SetSkinByName(nullptr);
    // Pose does nothing when frame and placement are unchanged, so a switch of animation has to be
    // marked for it to be applied.
    if (s.current != before)
        s.dirty = 1;
    s.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSkeleton(s, colour, alpha, angle, s.skeleton.x, s.skeleton.y);
}

void CSkeletonSprite::DrawAtTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                                 float yscale, float angle, uint32_t colour, float alpha)
{
    if (!data)
        return;
    CSkeletonInstance s(*data);
    s.SetAnimation(animation, true);
    SetSkinUnlessCurrent(s, skin);
    const float fps = CSkeletonInstance::FramesPerSecond(nullptr);
    const float duration = s.current != nullptr ? s.current->duration : 0.0f;
    const float frames = fps * (s.tracks[0].animation != nullptr ? s.tracks[0].animation->duration : 0.0f);
    // Converts seconds to the nearest frame, the unit Pose expects. At 30 frames per second and a
    // duration of 2, a time of 0.5 gives 0.25 * 60 + 0.5 = 15.5, so frame 15. Without a duration,
    // frame 0 is used.
    const float f = duration > 0 ? std::floor(time / duration * frames + 0.5f) : 0.0f;
    s.Pose(f, x, y, xscale, yscale, angle, nullptr);
    DrawSkeleton(s, colour, alpha, angle, s.skeleton.x, s.skeleton.y);
}

void CSkeletonSprite::DrawInstanceCopy(const CSkeletonInstance& source, const char* animation, const char* skin,
                                       float frame, float x, float y, float xscale, float yscale, float angle,
                                       uint32_t colour, float alpha)
{
    // Works on a copy, so the source keeps its animation, skin and frame.
    std::unique_ptr<CSkeletonInstance> copy = CSkeletonInstance::CopyFrom(source);
    copy->SetAnimation(animation, true);
    // A skin object set on the source came along with the copy; it is replaced before the named
    // skin is chosen.
    if (copy->skinObject != nullptr)
        copy->SetSkinByName(nullptr);
    SetSkinUnlessCurrent(*copy, skin);
    copy->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    // Shown attachments follow the source, by name among the copy's custom ones.
    for (size_t i = 0; i < source.skeleton.slots.size(); ++i)
    {
        const SkelAttachment* shown = source.skeleton.slots[i].attachment;
        // Done after Pose, because applying the animation may itself change what a slot shows. A
        // slot that is empty in the source is emptied here as well.
        copy->SetAttachment(source.data.slots[i].name.c_str(), shown ? shown->name.c_str() : nullptr, true);
    }
    DrawSkeleton(*copy, colour, alpha, angle, copy->skeleton.x, copy->skeleton.y);
}

void CSkeletonSprite::DrawCollision(const char* animation, float frame, float x, float y, float xscale, float yscale,
                                    float angle, const CSprite* sprite)
{
    if (!data)
        return;
    CSkeletonInstance s(*data);
    // An unknown animation name is passed over, which leaves the animation chosen by the
    // constructor.
    if (animation != nullptr ? data->FindAnimation(animation) != nullptr : !data->animations.empty())
        s.SetAnimation(animation, true);
    s.Pose(frame, x, y, xscale, yscale, angle, nullptr, sprite);
    SkeletonDraw_Bounds(s.bounds);
}

void SkeletonDraw_Bounds(const SkelBounds& bounds)
{
    // First the four sides of the box, then each polygon, whose last point is joined to its first.
    SkeletonDraw_Line(bounds.minX, bounds.minY, bounds.minX, bounds.maxY);
    SkeletonDraw_Line(bounds.minX, bounds.maxY, bounds.maxX, bounds.maxY);
    SkeletonDraw_Line(bounds.maxX, bounds.maxY, bounds.maxX, bounds.minY);
    SkeletonDraw_Line(bounds.maxX, bounds.minY, bounds.minX, bounds.minY);
    for (int32_t p = 0; p < bounds.count; ++p)
    {
        const std::vector<float>& polygon = bounds.polygons[static_cast<size_t>(p)];
        const size_t n = polygon.size() / 2;
        for (size_t k = 0; k < n; ++k)
        {
            const size_t next = (k + 1) % n;
            SkeletonDraw_Line(polygon[2 * k], polygon[2 * k + 1], polygon[2 * next], polygon[2 * next + 1]);
        }
    }
}

void SkeletonDraw_Line(float x1, float y1, float x2, float y2)
{
    // Under a user shader the line goes through the batch with the white texture page, so the
    // shader has a texture to sample and the colour comes from the vertices alone.
    if (Shader_GetPending() == nullptr)
    {
        GR_Draw_Line(x1, y1, x2, y2);
        return;
    }
    const TexturePage* white = Texture_GetSlot(g_GraphicsDisplay.whiteTexturePage);
    if (white == nullptr || white->texture == nullptr)
        return;
    auto* v = static_cast<BatchVertex24*>(Graphics::AllocVerts(PRIM_LINELIST, white->texture, 24, 2));
    const uint32_t colour = GR_Draw_CombineAlpha(GR_Draw_Get_Colour());
    const float depth = GR_GetDepth();
    v[0] = BatchVertex24{0, 0, colour, x1, y1, depth};
    v[1] = BatchVertex24{0, 0, colour, x2, y2, depth};
}

void SkeletonSprite_Draw(const CSprite* sprite, float frame, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha)
{
    // A sprite without valid skeleton data draws nothing.
    if (sprite != nullptr && sprite->skeleton != nullptr && sprite->skeleton->IsValid())
        sprite->skeleton->Draw(frame, x, y, xscale, yscale, angle, colour, alpha);
}
