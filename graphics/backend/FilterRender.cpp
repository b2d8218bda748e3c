// A shader filter drawn around a room layer. In full-target mode the layer
// draws as usual and "layer_end" runs the target through the shader into a
// temporary surface, which then replaces the target's pixels. In
// single-layer mode "layer_begin" redirects the layer into a transparent
// temporary surface and "layer_end" composites it through the shader over
// the target with premultiplied alpha.
#include "graphics/backend/FilterHost.h"

#include "graphics/backend/DrawState.h"
#include "graphics/backend/EffectDescription.h"
#include "graphics/backend/EffectInstance.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/Primitives.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/SurfaceDrawing.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Blend factors and states of the render-state cache.
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendSourceAlpha = 5;
constexpr uint32_t kBlendInverseSourceAlpha = 6;
// Used for the alpha channel alone, so that coverage adds up as LayerBegin describes.
constexpr uint32_t kBlendInverseDestAlpha = 8;
constexpr uint32_t kAddressWrap = 0;
constexpr uint32_t kAddressClamp = 1;
constexpr uint32_t kFilterPoint = 0;
constexpr uint32_t kFilterLinear = 1;

// LayerBegin and LayerEnd both ask this, so the two halves of a filter act in the same event.
bool InNormalDraw()
{
    return g_EventType == 8 && g_EventSubtype == 0;
}

// Members can be overwritten by scripts with text, structs or anything else. The uploads use this
// to pass over values that are not numeric.
bool IsNumber(const RValue* value)
{
    switch (RValue_GetKind(value))
    {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        return true;
    default:
        return false;
    }
}

// A missing or non-numeric flag means full-target mode. Only LayerBegin asks; LayerEnd goes by
// singleLayerSurface, so a script changing the flag in between cannot unbalance the pushed states
// and targets.
bool SingleLayerWanted(FilterHost* host)
{
    const RValue* flag = Effect_FindMember(host, "vrAffectsSingleLayerOnly");
    return flag != nullptr && IsNumber(flag) && RValue_ToBool(flag);
}

// The view a layer draws with, kept across the change of target.
struct CameraCopy
{
    // While this is false the matrices below are uninitialised and must not be read.
    bool present = false;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f, angle = 0.0f;
    float view[16];
    float projection[16];
};

// Copies the values, not the pointer, because the camera's own fields may differ once the target
// has changed.
CameraCopy CopyActiveCamera()
{
    CameraCopy copy;
    const CCamera* camera = CameraManager().Active();
    if (camera == nullptr)
        return copy;
    copy.present = true;
    copy.x = camera->m_viewX;
    copy.y = camera->m_viewY;
    copy.width = camera->m_viewWidth;
    copy.height = camera->m_viewHeight;
    copy.angle = camera->m_angle;
    std::memcpy(copy.view, camera->m_view, sizeof copy.view);
    std::memcpy(copy.projection, camera->m_projection, sizeof copy.projection);
    return copy;
}

// Fetches the active camera again, since the target has changed since the copy was taken. The 2D
// set-up comes first and the saved matrices overwrite its result, which keeps matrices that do not
// follow from position, size and angle. Apply then makes them take effect.
void ApplyCameraCopy(const CameraCopy& copy)
{
    CCamera* camera = CameraManager().Active();
    if (!copy.present || camera == nullptr)
        return;
    CCamera_SetupView2D(copy.x, copy.y, copy.width, copy.height, copy.angle, camera);
    camera->SetViewMat(copy.view);
    camera->SetProjMat(copy.projection);
    camera->Apply();
}

void SetUniform(int32_t uniform, double a, double b = 0.0)
{
    const double values[4] = {a, b, 0.0, 0.0};
    Shader_SetUniformF(uniform, 2, values);
}

void SetUniformScalar(int32_t uniform, double a)
{
    const double values[4] = {a, 0.0, 0.0, 0.0};
    Shader_SetUniformF(uniform, 1, values);
}

// An array member's elements as 32-bit values of the parameter's type, at
// most as many as it declares, so the uniform is never written past.
void UploadArray(int32_t uniform, const EffectParameterInfo& p, RefDynamicArrayOfRValue* array)
{
    // Shared by all filters, so its contents are valid only until the next call.
    static std::vector<uint32_t> s_words; // grows once, reused every frame
    int32_t count = array->Length();
    // With 4 declared values, an array of 6 uploads 4 and an array of 2 uploads 2. A declared
    // count of 0 sets no limit.
    if (p.ValueCount() > 0)
        count = std::min(count, p.ValueCount());
    if (count < 1)
        return;
    s_words.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const RValue* element = array->ElementAt(i);
        // An element that is not a number becomes 0 instead of being left out, so the elements
        // after it keep their positions.
        const double number = IsNumber(element) ? RValue_ToReal(element) : 0.0;
        if (p.type == EFFECT_PARAM_FLOAT)
        {
            const float f = static_cast<float>(number);
            // Copies the bit pattern, not the value: the array upload takes raw 32-bit words, so
            // 1.0 is stored as 0x3F800000, while an integer 1 is stored as 0x00000001.
            std::memcpy(&s_words[static_cast<size_t>(i)], &f, 4);
        }
        else
        {
            // The fraction is cut off towards zero, so 2.9 becomes 2.
            const int32_t n = static_cast<int32_t>(number);
            std::memcpy(&s_words[static_cast<size_t>(i)], &n, 4);
        }
    }
    Shader_SetUniformArray(uniform, count, s_words.data());
}

// Draws the surface over the whole target with identity matrices: clip
// space from (-1, 1) at its top-left corner to (1, -1).
void DrawOverTarget(int32_t surface, int32_t width, int32_t height)
{
    GR_SetDepth(0.0f);
    // The scale turns pixels into clip units: at width 640 each pixel is 2 / 640 wide, so the
    // image runs from -1 to 1. The vertical scale is negative because clip space points up while
    // surface rows run down.
    GR_Surface_DrawExt(surface, -1.0f, 1.0f, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height),
                       0.0f, 0xFFFFFF, 1.0f);
    // The quad must be submitted now, while the caller's shader, blend states and target are still
    // set; the caller changes them straight afterwards.
    Graphics::Flush();
}
} // namespace

float Filter_TexelSize(int32_t size)
{
    // A size of 256 gives 0.00390625. The test keeps an empty surface or sprite from dividing by
    // zero.
    return size < 1 ? 0.0f : 1.0f / static_cast<float>(size);
}

// Applies to single-layer mode only. The layer id is not needed, since the redirect affects
// whatever is drawn until LayerEnd.
void FilterHost::LayerBegin(int32_t)
{
    if (!InNormalDraw() || !SingleLayerWanted(this))
        return;
    const int32_t target = GR_Surface_GetTarget();
    // A negative target means drawing goes to the display itself, so its size is used.
    const int32_t width = target >= 0 ? GR_Surface_GetWidth(target) : g_GraphicsDisplay.displayWidth;
    const int32_t height = target >= 0 ? GR_Surface_GetHeight(target) : g_GraphicsDisplay.displayHeight;
    const int32_t surface = EffectsManager::AcquireTempSurface(width, height);
    // Must be taken before the target changes; it is put back once the temporary surface is bound.
    const CameraCopy camera = CopyActiveCamera();
    // A surface that could not be made fails the target set with its message;
    // the layer then draws where it would have, rather than clearing that.
    if (!GR_Surface_SetTarget(0, surface))
    {
        // No states have been pushed at this point, so handing the surface back is the only thing
        // to undo.
        EffectsManager::ReleaseTempSurface(surface);
        return;
    }
    // From here on a non-negative value tells LayerEnd that a target and a set of states are
    // waiting to be undone.
    singleLayerSurface = surface;
    // Pooled surfaces can hold an earlier image. Zero alpha and black also make pixels the layer
    // never touches leave the target unchanged when composited.
    GR_Draw_Clear_Alpha(0, 0.0f);
    ApplyCameraCopy(camera);
    // Balanced by the first PopStates in LayerEnd.
    RenderStateManager::PushStates();
    // The surface keeps the layer's coverage in its alpha, as premultiplied
    // compositing needs.
    if (RenderStateManager::GetRenderState(RS_SEPARATEALPHABLENDENABLE) == 0 &&
        RenderStateManager::GetRenderState(RS_SRCBLEND) == kBlendSourceAlpha &&
        RenderStateManager::GetRenderState(RS_DESTBLEND) == kBlendInverseSourceAlpha)
    {
        // Alpha becomes s * (1 - d) + d. Two layers of 0.5 give 0.5 and then 0.75, the true
        // coverage, where the ordinary factors would give 0.25 and then 0.375. Only standard alpha
        // blending is adjusted; a blend mode chosen otherwise is kept.
        RenderStateManager::SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
        RenderStateManager::SetRenderState(RS_SRCBLENDALPHA, kBlendInverseDestAlpha);
        RenderStateManager::SetRenderState(RS_DESTBLENDALPHA, kBlendOne);
    }
}

void FilterHost::LayerEnd(int32_t)
{
    if (!InNormalDraw())
        return;
    // Both modes need a surface to read from or composite onto, so nothing is filtered while
    // drawing goes straight to the display.
    if (GR_Surface_GetTarget() < 0)
        return;
    // Single-layer mode reads the surface its layer drew into (the target,
    // unless the layer's own drawing left another one set).
    const bool single = singleLayerSurface >= 0;
    const int32_t source = single ? singleLayerSurface : GR_Surface_GetTarget();
    const int32_t width = GR_Surface_GetWidth(source), height = GR_Surface_GetHeight(source);
    int32_t output = -1;
    if (single)
    {
        // Undoes LayerBegin's push before this function makes its own, keeping the stack in order.
        // Resetting the target then brings back the one that was set before the layer, which is
        // where the result goes.
        RenderStateManager::PopStates(false);
        GR_Surface_ResetTarget();
    }
    else if ((output = EffectsManager::AcquireTempSurface(width, height)) < 0)
    {
        // Nothing has been pushed or changed yet, so the layer simply stays as drawn, without the
        // filter.
        return;
    }

    // Everything saved from here to the depth is restored at the end, so the layers drawn next see
    // the state they expect.
    Shader* savedShader = Shader_GetPending();
    RenderStateManager::PushStates();
    SavedMatrices saved;
    Graphics::GetMatrix(MATRIX_WORLD, saved.world);
    Graphics::GetMatrix(MATRIX_VIEW, saved.view);
    Graphics::GetMatrix(MATRIX_PROJECTION, saved.projection);
    const float depth = GR_GetDepth();
    const CCamera* camera = CameraManager().Active();
    // Read before the target changes below, so the shader gets the offset of the view the layer
    // was drawn with; it is 0 without a camera.
    const float cameraX = camera != nullptr ? camera->m_viewX : 0.0f;
    const float cameraY = camera != nullptr ? camera->m_viewY : 0.0f;

    if (!single)
        GR_Surface_SetTarget(0, output);
    // The shader has to be current before any uniform is set, as the uploads go to the current
    // shader.
    Shader_SetPending(shader);
    Shader_Apply();
    // The quad has to reach each pixel whatever the layer left behind: depth testing could reject
    // it, fog would tint it, a colour mask would drop channels, and culling could remove it
    // because its vertical scale is negative.
    RenderStateManager::SetRenderState(RS_ZTESTENABLE, 0);
    RenderStateManager::SetRenderState(RS_FOGENABLE, 0);
    // With blending off, the shader's colour and alpha are written as they are. Single-layer mode
    // turns it on again below.
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 0);
    RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, 0xFFFFFFFFu);
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    Graphics_SetIdentityMatrices();
    UploadBuiltinUniforms(width, height, cameraX, cameraY, single);
    UploadParameters();
    if (single)
    {
        // The result is source + target * (1 - source alpha). A half-covered red stored as (0.5,
        // 0, 0, 0.5) over white gives (1, 0.5, 0.5). A source factor of alpha would darken colours
        // that are already multiplied by it.
        RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 1);
        RenderStateManager::SetRenderState(RS_SEPARATEALPHABLENDENABLE, 0);
        RenderStateManager::SetRenderState(RS_SRCBLEND, kBlendOne);
        RenderStateManager::SetRenderState(RS_DESTBLEND, kBlendInverseSourceAlpha);
    }
    // The source has the size of the surface being drawn to, in both modes, so the image maps
    // pixel to pixel.
    DrawOverTarget(source, width, height);

    if (single)
    {
        // DrawOverTarget has flushed, so no batched vertices still need the surface.
        EffectsManager::ReleaseTempSurface(source);
        // Ends single-layer mode for this layer; the next LayerBegin decides afresh.
        singleLayerSurface = -1;
    }
    else
    {
        // Blending is still off: the processed image replaces the target's.
        GR_Surface_ResetTarget();
        // Set again after the change of target, because DrawOverTarget depends on identity
        // matrices.
        Graphics_SetIdentityMatrices();
        // The copy back runs without the filter's shader; otherwise the effect would be applied
        // twice.
        Shader_SetPending(nullptr);
        Shader_Apply();
        DrawOverTarget(output, width, height);
        EffectsManager::ReleaseTempSurface(output);
    }
    // Matches the push above and must follow the last draw, since both draws rely on the states
    // set here.
    RenderStateManager::PopStates(true);
    Shader_SetPending(savedShader);
    Shader_Apply();
    GR_SetDepth(depth);
    Graphics_RestoreMatrices(saved);
}

void FilterHost::UploadBuiltinUniforms(int32_t width, int32_t height, float cameraX, float cameraY, bool single)
{
    // Microseconds to seconds, so 2500000 becomes 2.5. Before the first step the value is 0.
    const double seconds = static_cast<double>(elapsedTime) / 1000000.0;
    SetUniformScalar(uniformVTime, seconds);
    SetUniformScalar(uniformPTime, seconds);
    SetUniform(uniformSurfaceDimensions, width, height);
    SetUniform(uniformSurfaceTexelSize, Filter_TexelSize(width), Filter_TexelSize(height));
    SetUniform(uniformCamOffset, cameraX, cameraY);
    // Single-layer compositing adds the shader's colour without multiplying it by alpha, so the
    // shader is told through this switch which output is wanted.
    SetUniformScalar(uniformPreMultiplyAlpha, single ? 1.0 : 0.0);
}

// Values are read from the members at each draw, so a script's assignment shows in the next one. A
// parameter whose member is missing or unusable is skipped and its uniform is not set.
void FilterHost::UploadParameters()
{
    for (size_t i = 0; i < description->parameters.size(); ++i)
    {
        const EffectParameterInfo& p = description->parameters[i];
        const RValue* member = Effect_FindMember(this, p.name.c_str());
        if (member == nullptr)
            continue;
        // Arrays are only meaningful for numeric parameters; a sampler takes a single sprite
        // index, so an array there is ignored.
        if (RValue_GetKind(member) == VALUE_ARRAY)
        {
            if (p.type != EFFECT_PARAM_SAMPLER && member->pArray != nullptr)
                UploadArray(parameterUniforms[i], p, member->pArray);
            continue;
        }
        if (!IsNumber(member))
            continue;
        if (p.type == EFFECT_PARAM_SAMPLER)
        {
            BindSamplerParameter(i, RValue_ToInt32(member));
            continue;
        }
        // Types other than float pass through int32, so a bool arrives as 0 or 1. Holding the
        // integer in a double loses nothing, since a double represents each int32 exactly.
        const double value = p.type == EFFECT_PARAM_FLOAT ? RValue_ToReal(member) : RValue_ToInt32(member);
        const double values[4] = {value, 0.0, 0.0, 0.0};
        if (p.type == EFFECT_PARAM_FLOAT)
            Shader_SetUniformF(parameterUniforms[i], 1, values);
        else
            Shader_SetUniformI(parameterUniforms[i], 1, values);
    }
}

bool FilterHost::BindSamplerParameter(size_t parameter, int32_t spriteIndex)
{
    const CSprite* sprite = Sprite_Data(spriteIndex);
    if (sprite == nullptr || sprite->kind == SPRITE_KIND_VECTOR || sprite->kind == SPRITE_KIND_SKELETON)
        return false;
    const SpriteFrameTexture frame = sprite->GetFrameTexture(0);
    // A frame with a texture page entry takes its page from that entry; otherwise the frame's own
    // page number is used.
    const int page = frame.entry != nullptr ? frame.entry->tp : frame.page;
    // The page must be loaded before its texture is read below, and a page that cannot be loaded
    // leaves the binding as it was.
    if (page < 0 || !Texture_EnsureLoaded(page, false, false, false, true))
        return false;
    const int32_t slot = parameterUniforms[parameter];
    const EffectParameterInfo& p = description->parameters[parameter];
    Graphics::SetTexture(slot, Texture_GetSlot(page)->texture);
    // These are the sprite's dimensions, which can differ from those of the texture page it is
    // stored on.
    SetUniform(dimensionUniforms[parameter], sprite->width, sprite->height);
    SetUniform(texelSizeUniforms[parameter], Filter_TexelSize(sprite->width), Filter_TexelSize(sprite->height));
    if (slot >= 0 && slot < kSamplerStages)
    {
        // States belong to the slot, not the texture, so all four are set on each binding;
        // otherwise the slot would keep those of whatever used it before.
        RenderStateManager::SetSamplerState(slot, SS_ADDRESSU, p.repeat ? kAddressWrap : kAddressClamp);
        RenderStateManager::SetSamplerState(slot, SS_ADDRESSV, p.repeat ? kAddressWrap : kAddressClamp);
        RenderStateManager::SetSamplerState(slot, SS_MAGFILTER, p.filter ? kFilterLinear : kFilterPoint);
        RenderStateManager::SetSamplerState(slot, SS_MINFILTER, p.filter ? kFilterLinear : kFilterPoint);
    }
    return true;
}
