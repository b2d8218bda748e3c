/*
 * Turns a view rectangle and angle into matrices, moves that rectangle after a followed instance,
 * and runs the camera's scripts. Changes of view or projection go through SetViewMat and
 * SetProjMat, which keep the inverses, the product and the 2D flag in step. Update runs the update
 * script or follows the target, and Apply hands the result to the back end; both rebuild first
 * when m_dirty is set. Script values that are methods are tied to the garbage collector through a
 * proxy made on demand. Serialise and ReadSaved must keep the same field order.
 */
#include "graphics/camera/CCamera.h"

#include "graphics/backend/Matrices.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/Script_Perform.h"
#include "runtime/code/MethodCall.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_GCProxy.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "graphics/camera/CameraTarget.h"
#include "graphics/camera/Camera_FollowAxis.h"
#include "runtime/objects/InstanceBounds.h"
#include "runtime/objects/RoomQueries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kDegToRad = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
// Far distance of both projections. With the orthographic eye at z -16000, it makes depths from
// -16000 to 16000 visible.
constexpr float kOrthoFar = 32000.0f;

void InitScript(RValue& v)
{
    // RunScript takes the number -1 as "no script".
    RValue_FromReal(&v, -1.0);
}

// A copy of m inverted; a singular matrix stays as it is.
void InverseOf(float out[16], const float m[16])
{
    std::memcpy(out, m, 16 * sizeof(float));
    Matrix_Inverse(out);
}

} // namespace

CCamera::CCamera()
{
    for (float* m : {m_projection, m_view, m_viewProjection, m_invProjection, m_invView, m_invViewProjection})
        Matrix_Identity(m);
    InitScript(m_beginScript);
    InitScript(m_endScript);
    InitScript(m_updateScript);
}

CCamera::~CCamera()
{
    if (m_proxy != nullptr) {
        // The proxy was given a pointer to this camera and can outlive it under the collector, so
        // it is released first.
        m_proxy->Release();
        // Without the collector nothing would reclaim it.
        if (!g_GC.enabled)
            delete m_proxy;
        m_proxy = nullptr;
    }
    for (RValue* v : {&m_beginScript, &m_endScript, &m_updateScript}) {
        RValue_Destroy(v);
        v->kind = VALUE_UNDEFINED;
    }
}

void CCamera::RecomputeProduct()
{
    // Needs the new view or projection already stored. The 2D flag reads only those two matrices,
    // not the product.
    Matrix_Multiply(m_viewProjection, m_view, m_projection);
    InverseOf(m_invViewProjection, m_viewProjection);
    Update2DFlag();
}

void CCamera::SetViewMat(const float m[16])
{
    std::memcpy(m_view, m, sizeof m_view);
    InverseOf(m_invView, m_view);
    RecomputeProduct();
}

void CCamera::SetProjMat(const float m[16])
{
    std::memcpy(m_projection, m, sizeof m_projection);
    InverseOf(m_invProjection, m_projection);
    RecomputeProduct();
}

void CCamera::Update2DFlag()
{
    // Flat means that x and y do not mix, that depth neither depends on x or y nor shifts them,
    // and that p[11], the term IsPerspective tests, is 0. A perspective camera is therefore never
    // flagged 2D.
    const float* p = m_projection;
    const bool flat = p[1] == 0.0f && p[2] == 0.0f && p[4] == 0.0f && p[6] == 0.0f && p[8] == 0.0f &&
                      p[9] == 0.0f && p[11] == 0.0f && m_view[2] == 0.0f && m_view[6] == 0.0f;
    m_is2D = flat ? 1 : 0;
}

void CCamera::SetLookAt(float cx, float cy, float eyeZ, float angle, const float projection[16])
{
    const float eye[3] = {cx, cy, eyeZ};
    const float at[3] = {cx, cy, 0.0f};
    // Eye and target share x and y, so the camera looks straight along z and the angle turns only
    // the up vector: 0 gives (0, 1), 90 gives (-1, 0).
    const float a = -angle * kDegToRad;
    const float up[3] = {std::sin(a), std::cos(a), 0.0f};
    float view[16];
    Matrix_BuildLookAt(view, eye, at, up);
    // The product computed here still uses the old projection; SetProjMat below brings it up to
    // date.
    SetViewMat(view);
    SetProjMat(projection);
}

void CCamera::BuildOrthoView(float cx, float cy)
{
    float projection[16];
    // An empty rectangle has no usable scale, so the projection becomes the identity instead of
    // dividing by 0.
    if (m_viewWidth == 0.0f || m_viewHeight == 0.0f)
        Matrix_Identity(projection);
    else
        Matrix_BuildOrtho(projection, m_viewWidth, m_viewHeight, 0.0f, kOrthoFar);
    SetLookAt(cx, cy, -16000.0f, m_angle, projection);
    m_dirty = 0;
}

void CCamera::BuildPerspectiveView(float cx, float cy)
{
    float projection[16];
    // The eye stands one view width from the z 0 plane, so that plane shows the view rectangle at
    // its own size: 640 by 480 gives a height of -0.75 at distance 1 and an eye at z -640.
    Matrix_BuildPerspective(projection, 1.0f, -m_viewHeight / m_viewWidth, 1.0f, kOrthoFar);
    SetLookAt(cx, cy, -m_viewWidth, m_angle, projection);
    m_dirty = 0;
}

void CCamera::Rebuild()
{
    const float cx = m_viewX + m_viewWidth / 2.0f;
    const float cy = m_viewY + m_viewHeight / 2.0f;
    // Read from the current projection before it is replaced, so a perspective camera stays one
    // through every rebuild.
    if (IsPerspective())
        BuildPerspectiveView(cx, cy);
    else
        BuildOrthoView(cx, cy);
}

// Derives the view region from the matrices, not from m_viewX and its neighbours, so matrices set
// directly also get a matching region. A perspective camera has no single rectangle in the room;
// it reports the whole room, or 1 by 1 at the origin without a room.
void CCamera::Apply()
{
    if (m_dirty)
        Rebuild();
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    float angle = 0.0f;
    if (!IsPerspective()) {
        // Images of the clip-space axis points in the room (no division:
        // the projection is affine).
        const float* m = m_invViewProjection;
        auto image = [m](float px, float py, float out[2]) {
            out[0] = px * m[0] + py * m[4] + m[12];
            out[1] = px * m[1] + py * m[5] + m[13];
        };
        float right[2], left[2], down[2], up[2];
        image(1.0f, 0.0f, right);
        image(-1.0f, 0.0f, left);
        image(0.0f, 1.0f, down);
        image(0.0f, -1.0f, up);
        // Clip space runs from -1 to 1, so the distance between opposite axis points is the full
        // width or height in room units, whatever the rotation.
        width = std::hypot(right[0] - left[0], right[1] - left[1]);
        const float dx = down[0] - up[0];
        const float dy = down[1] - up[1];
        height = std::hypot(dx, dy);
        // Rounding can push the ratio slightly past 1, where acos gives NaN. A zero height counts
        // as unrotated.
        const float ratio = height != 0.0f ? std::clamp(dy / height, -1.0f, 1.0f) : 1.0f;
        angle = std::acos(ratio);
        // acos covers only 0 to 180 degrees, so the sign of dx picks the other half: dx -480 with
        // dy 0 gives 90, then 360 - 90 = 270.
        if (dx < 0.0f)
            angle = kTwoPi - angle;
        angle *= 360.0f / kTwoPi;
        // The last row of the inverse view is the eye position, the centre of the view; half the
        // size leads back to its corner.
        x = m_invView[12] - width / 2.0f;
        y = m_invView[13] - height / 2.0f;
    } else if (HookTable<RoomQueries>::Current().hasRoom()) {
        width = static_cast<float>(HookTable<RoomQueries>::Current().width());
        height = static_cast<float>(HookTable<RoomQueries>::Current().height());
    }
    Graphics_SetViewRegion(x, y, width, height, angle);
    // Clip-space y is negated in a copy, so m_projection and the matrices derived from it keep
    // their own orientation.
    float flipped[16];
    std::memcpy(flipped, m_projection, sizeof flipped);
    for (int row = 0; row < 4; ++row)
        flipped[row * 4 + 1] = -flipped[row * 4 + 1];
    Graphics::SetMatrices(nullptr, m_view, flipped);
}

// Moves the view rectangle towards the target instance; a negative target or one that yields no
// instance leaves the camera alone. The order matters: the borders choose a goal, the room clamps
// it, and the speed limit comes last, measured from the current position. A slow camera can thus
// take several updates to reach the clamped goal.
void CCamera::FollowTarget()
{
    if (m_target < 0)
        return;
    CInstance* instance = HookTable<CameraTarget>::Current().followedInstance(m_target);
    if (instance == nullptr)
        return;
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY)
        HookTable<InstanceBounds>::Current().computeBoundingBox(instance, true);
    const float ix = std::floor(instance->m_x);
    const float iy = std::floor(instance->m_y);
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    const bool haveRoom = room.hasRoom();
    float nx = Camera_FollowAxis(ix, m_viewX, m_viewWidth, m_borderX);
    float ny = Camera_FollowAxis(iy, m_viewY, m_viewHeight, m_borderY);
    nx = Camera_ClampToRoom(nx, m_viewWidth, haveRoom ? static_cast<float>(room.width()) : 0.0f, haveRoom);
    ny = Camera_ClampToRoom(ny, m_viewHeight, haveRoom ? static_cast<float>(room.height()) : 0.0f, haveRoom);
    m_viewX = Camera_LimitSpeed(m_viewX, nx, m_speedX);
    m_viewY = Camera_LimitSpeed(m_viewY, ny, m_speedY);
    Rebuild();
}

void CCamera::Update()
{
    // An update script replaces following altogether. Following rebuilds by itself and clears
    // m_dirty, so the test below serves changes made in other ways.
    if (!RunScript(m_updateScript))
        FollowTarget();
    if (m_dirty)
        Rebuild();
}

// Returns whether a script counts as run, which Update uses to skip following. Unset values and
// the number -1 give false. A numeric script without a script instance is not called but still
// gives true.
bool CCamera::RunScript(const RValue& value)
{
    const uint32_t kind = RValue_GetKind(&value);
    if (kind == VALUE_NULL || kind == VALUE_UNDEFINED || kind == VALUE_UNSET)
        return false;
    const int32_t savedEventObject = g_EventObjectIndex;
    // Scripts see the camera's id as the event object while they run; each way out below restores
    // the old value.
    g_EventObjectIndex = m_id;
    CInstance* self = CameraManager().ScriptInstance();
    RValue result;
    RValue_InitUnset(&result);
    if (kind == VALUE_OBJECT) {
        Method_Call(self, &result, &value, 0, nullptr);
    } else {
        const int32_t script = RValue_ToInt32(&value);
        if (script == -1) {
            g_EventObjectIndex = savedEventObject;
            return false;
        }
        if (self != nullptr)
            Script_Perform(script, self, self, 0, &result, nullptr);
    }
    RValue_Destroy(&result);
    g_EventObjectIndex = savedEventObject;
    return true;
}

void Script_CheckReference(const RValue* value, const char* name)
{
    switch (RValue_GetKind(value)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        return;
    case VALUE_OBJECT:
        // Of the objects, only methods can be called; others fall through to the error.
        if (JS_IsMethodValue(value))
            return;
        break;
    default:
        break;
    }
    ReportError("%s :: invalid script reference", name);
}

void CCamera::StoreScript(RValue& slot, const RValue* value, const char* name)
{
    Script_CheckReference(value, name);
    const bool method = JS_IsMethodValue(value);
    // Plain script numbers need no collector support, so only a method brings the proxy into
    // being.
    if (method && m_proxy == nullptr)
        m_proxy = new Camera_GCProxy(this);
    // Rooted during the assignment, so that a collection in between cannot reclaim the proxy.
    // m_proxy does not change before the pop, which keeps push and pop paired.
    if (m_proxy != nullptr)
        GC_PushRoot(m_proxy);
    RValue_Assign(&slot, value);
    // Tells the collector that the proxy now refers to the method.
    if (method)
        GC_WriteBarrier(m_proxy, value->pObj);
    if (m_proxy != nullptr)
        GC_PopRoots(1);
}

void CCamera::SetBeginScript(const RValue* value)
{
    StoreScript(m_beginScript, value, "camera_set_begin_script");
}

void CCamera::SetEndScript(const RValue* value)
{
    StoreScript(m_endScript, value, "camera_set_end_script");
}

void CCamera::SetUpdateScript(const RValue* value)
{
    StoreScript(m_updateScript, value, "camera_set_update_script");
}

namespace
{
template <typename T>
void Put(IBuffer* buffer, T value)
{
    buffer->WriteBlock(&value, sizeof(T), 1);
}

int32_t SavedScript(const RValue& value)
{
    // A method is a live object without a script index to save; -1 reads back as no script.
    return RValue_GetKind(&value) == VALUE_OBJECT ? -1 : RValue_ToInt32(&value);
}
} // namespace

// The record has a fixed layout of 448 bytes, with both flags widened to int32. m_roomClone and
// m_persistentRoom are not part of it.
void CCamera::Serialise(IBuffer* buffer) const
{
    Put(buffer, m_id);
    for (const float* m : {m_projection, m_view, m_viewProjection, m_invProjection, m_invView, m_invViewProjection})
        buffer->WriteBlock(m, sizeof(float), 16);
    for (float f : {m_viewX, m_viewY, m_viewWidth, m_viewHeight, m_speedX, m_speedY, m_borderX, m_borderY, m_angle})
        Put(buffer, f);
    Put(buffer, m_target);
    for (const RValue* script : {&m_beginScript, &m_endScript, &m_updateScript})
        Put(buffer, SavedScript(*script));
    Put(buffer, static_cast<int32_t>(m_is2D));
    Put(buffer, static_cast<int32_t>(m_dirty));
}

void CCamera::ReadSaved(SaveReader& reader)
{
    m_id = reader.I32();
    // The product and the inverses come from the record too, so nothing is recomputed here.
    for (float* m : {m_projection, m_view, m_viewProjection, m_invProjection, m_invView, m_invViewProjection})
        for (int32_t i = 0; i < 16; ++i)
            m[i] = reader.F32();
    for (float* f : {&m_viewX, &m_viewY, &m_viewWidth, &m_viewHeight, &m_speedX, &m_speedY, &m_borderX, &m_borderY,
                     &m_angle})
        *f = reader.F32();
    m_target = reader.I32();
    for (RValue* script : {&m_beginScript, &m_endScript, &m_updateScript}) {
        // The old value is released first, because the slot is then overwritten with a number.
        RValue_Destroy(script);
        RValue_FromReal(script, reader.I32());
    }
    m_is2D = reader.Flag() ? 1 : 0;
    m_dirty = reader.Flag() ? 1 : 0;
}

// Copies the derived matrices as well, so no recomputation is needed. Target, borders, speeds and
// scripts stay this camera's own.
void CCamera::CopyTransforms(const CCamera& source)
{
    std::memcpy(m_projection, source.m_projection, sizeof m_projection);
    std::memcpy(m_view, source.m_view, sizeof m_view);
    std::memcpy(m_viewProjection, source.m_viewProjection, sizeof m_viewProjection);
    std::memcpy(m_invProjection, source.m_invProjection, sizeof m_invProjection);
    std::memcpy(m_invView, source.m_invView, sizeof m_invView);
    std::memcpy(m_invViewProjection, source.m_invViewProjection, sizeof m_invViewProjection);
    m_viewX = source.m_viewX;
    m_viewY = source.m_viewY;
    m_viewWidth = source.m_viewWidth;
    m_viewHeight = source.m_viewHeight;
    m_angle = source.m_angle;
}
