/*
 * Draws one frame of the current room: DrawRoom fires the pre-draw event, draws the room once per
 * visible view or once as a whole, copies the application surface to the window when it is in use,
 * then runs the GUI events and draws the cursor. Each pass over the layers goes from the tail of
 * the list to its head and brackets a layer with its effect, shader and scripts. Layer scripts and
 * effect events swap in the layer id and event numbers as globals and put the old ones back.
 * Viewport, view, culling rectangle and port scale are shared state too, so each stage sets what
 * it needs before drawing, and pending changes are processed between passes rather than inside a
 * layer walk.
 */
#include "world/rooms/Room_Draw.h"

#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameTiming.h"
#include "graphics/backend/GraphicsFrame.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/DrawObserver.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/FilterHost.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/SurfaceDrawing.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/ViewCulling.h"
#include "graphics/backend/Viewport.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "graphics/drawing/Display_Gui.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuObjects.h"
#include "platform/window/GameWindow.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/Script_Perform.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/debug/Profiler.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InternalObject.h"
#include "runtime/registry/GameState.h"
#include "world/backgrounds/Background_Draw.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_PendingChanges.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

LayerForcedDepth g_LayerForcedDepth;
// Set while a layer script or effect event runs and restored afterwards to the value before it, so
// nested calls unwind correctly.
int32_t g_LayerCurrentId = -1;

namespace
{
// Drawable: visible and neither destroyed, deactivated nor excluded.
constexpr uint32_t kDrawableMask = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_VISIBLE | INSTANCE_EXCLUDED;
// Left to a sequence to draw: made by one and marked drawn by it.
constexpr uint32_t kSequenceDrawn = INSTANCE_SEQUENCE_CREATED | INSTANCE_CONSTRUCTED;

// Made when the first script named by number runs on a layer. While it exists, FireDrawEvent takes
// no shortcut and walks the layers even if no object has the event, so that layer scripts still
// get their calls.
CInstance* s_layerScriptInstance = nullptr;
// Whether the application surface was in use at the last pass.
bool s_appSurfaceInUse = true;

void ClearToWindowColour()
{
    // The OR sets the top byte to 255 for full alpha: a window colour of 0x00102030 clears as
    // 0xFF102030.
    GR_Draw_Clear(Window_GetColour() | 0xFF000000u);
}

bool Drawable(const CInstance* instance)
{
    // One comparison tests four flags: the visible bit must be set and the other three must be
    // clear.
    return (instance->m_instanceFlags & kDrawableMask) == INSTANCE_VISIBLE;
}

bool HasEvent(const CInstance* instance, int32_t type, int32_t subtype)
{
    return instance->m_pObject != nullptr && instance->m_pObject->HasEvent(type, subtype);
}

void SetLayerDepth(const CLayer* layer)
{
    // A forced depth overrides the depth of whichever layer is being drawn.
    GR_SetDepth(g_LayerForcedDepth.forced ? g_LayerForcedDepth.depth : static_cast<float>(layer->depth));
}

void SetCulling(const CullingRect& rect)
{
    Graphics_SetCullingRect(rect);
}

CullingRect Rect(float x1, float y1, float x2, float y2)
{
    return CullingRect{x1, y1, x2, y2};
}

// The order matters: the effect begins first, then the shader is set, so the begin script already
// runs with both in place. EndLayer takes them down in reverse.
void BeginLayer(const CLayer* layer, int32_t type, int32_t subtype)
{
    if (layer->effectApplied)
        Layer_CallEffectEvent(layer, "layer_begin", type, subtype);
    Layer_SetShader(layer->shader);
    Layer_RunScript(layer->id, layer->beginScript, type, subtype);
}

void EndLayer(const CLayer* layer, int32_t type, int32_t subtype)
{
    // The end script runs before the shader is reset, so what it draws still uses the layer's
    // shader.
    Layer_RunScript(layer->id, layer->endScript, type, subtype);
    // A layer without a shader resets nothing, which leaves a shader set elsewhere in force.
    if (layer->shader != -1)
        Shader_Set(-1);
    if (layer->effectApplied)
        Layer_CallEffectEvent(layer, "layer_end", type, subtype);
}

void DrawInstanceElement(CInstance* instance)
{
    // Both bits are needed to skip the instance; with just one of them set it is drawn here as
    // usual.
    if ((instance->m_instanceFlags & kSequenceDrawn) != kSequenceDrawn)
        Room_DrawInstance(instance);
}

void DrawTileElement(const CullingRect& rect, const CLayer* layer, const CLayerTileElement* tile)
{
    if (tile->visible == 0)
        return;
    const CSprite* sprite = Sprite_Data(tile->spriteIndex);
    if (sprite == nullptr)
        return;
    // The box is the tile's own, without the layer offset.
    const float x2 = tile->x + static_cast<float>(tile->width) * tile->xscale;
    const float y2 = tile->y + static_cast<float>(tile->height) * tile->yscale;
    // A negative scale puts x2 left of x, so the edges are sorted first: x 100, width 32 and
    // xscale -1 give x2 68, hence left 68 and right 100. Boxes that merely touch the rectangle are
    // still drawn.
    const float left = std::min(tile->x, x2), right = std::max(tile->x, x2);
    const float top = std::min(tile->y, y2), bottom = std::max(tile->y, y2);
    if (rect.right < left || rect.bottom < top || right < rect.left || bottom < rect.top)
        return;
    sprite->DrawPart(0, static_cast<float>(tile->sourceX), static_cast<float>(tile->sourceY),
                     static_cast<float>(tile->width), static_cast<float>(tile->height), tile->x + layer->x,
                     tile->y + layer->y, tile->xscale, tile->yscale, tile->blend, tile->alpha);
}

// False when the walk of this layer ends (a deactivated instance).
bool DrawElement(const CullingRect& rect, CLayer* layer, CLayerElement* element)
{
    switch (element->type) {
    case LAYER_ELEMENT_BACKGROUND:
        Layer_DrawBackgroundElement(rect, layer, static_cast<CLayerBackgroundElement*>(element));
        break;
    case LAYER_ELEMENT_INSTANCE: {
        CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
        if (instance == nullptr)
            break;
        // A null instance skips one element, but this result ends the layer's walk, so later
        // elements of whatever kind are left out of this pass.
        if (instance->m_instanceFlags & INSTANCE_DEACTIVATED)
            return false;
        DrawInstanceElement(instance);
        break;
    }
    case LAYER_ELEMENT_SPRITE: {
        const auto* s = static_cast<CLayerSpriteElement*>(element);
        // An index without sprite data draws nothing. The layer offset is added here, so the
        // element's stored position stays relative to its layer.
        if (const CSprite* sprite = Sprite_Data(s->spriteIndex))
            sprite->Draw(s->imageIndex, s->x + layer->x, s->y + layer->y, s->xscale, s->yscale, s->angle, s->blend,
                         s->alpha);
        break;
    }
    case LAYER_ELEMENT_TILEMAP:
        Tilemap_Draw(rect, layer, static_cast<CLayerTilemapElement*>(element), 0.0f, 0.0f, 0.0f);
        break;
    case LAYER_ELEMENT_TILE:
        DrawTileElement(rect, layer, static_cast<CLayerTileElement*>(element));
        break;
    case LAYER_ELEMENT_PARTICLE_SYSTEM:
        HookTable<LayerElementKinds>::Current().particleSystem.draw(
            layer, static_cast<CLayerParticleSystemElement*>(element));
        break;
    case LAYER_ELEMENT_SEQUENCE:
        HookTable<LayerElementKinds>::Current().sequence.draw(rect, layer,
                                                              static_cast<CLayerSequenceElement*>(element));
        break;
    default:
        break;
    }
    return true;
}

// The one instance that can take the event without a layer walk: the only
// live instance of the only object that has it. Null: walk the layers.
// *any is false when no object yields an instance at all.
CInstance* SingleCandidate(int32_t type, int32_t subtype, bool* any)
{
    *any = false;
    const ObjectEventList list = ObjectLists_Get(type, subtype);
    CInstance* first = nullptr;
    int32_t ownCount = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        const CObject* object = Object_Find(list.objects[i]);
        if (object == nullptr || object->m_instances.oldest == nullptr)
            continue;
        // Only the oldest instance of an object is looked at. Visibility and deactivation are not
        // tested, so the caller must still check the result with Drawable.
        CInstance* instance = object->m_instances.oldest->instance;
        if (instance->m_instanceFlags & (INSTANCE_DELETED | INSTANCE_EXCLUDED))
            continue;
        if (!*any) {
            first = instance;
            ownCount = object->m_instances.count;
        }
        *any = true;
    }
    // One object with one instance returns that instance. One object with three, or two objects
    // with one each, returns null with *any true, which sends the caller on to the layer walk.
    return list.count == 1 && ownCount == 1 ? first : nullptr;
}

// The event over the layers; the clear of Pre-Draw comes right before the
// first event that runs. Returns whether it cleared.
bool FireDrawEvent(const CullingRect& rect, int32_t type, int32_t subtype, bool setDepth, bool clearFirst)
{
    SetCulling(rect);
    CRoom* room = Run_CurrentRoom;
    bool cleared = false;
    // Clearing waits until an instance is about to run and happens once per pass. The flag it sets
    // becomes the return value, which tells DrawRoom whether the clear is still owed.
    auto run = [&](CInstance* instance) {
        if (clearFirst && !cleared) {
            ClearToWindowColour();
            cleared = true;
        }
        PerformInstanceEvent(instance, instance, type, subtype);
    };
    // These shortcuts return without touching the other layers, so their begin and end scripts
    // would be missed; hence they apply only while no layer script instance exists.
    if (s_layerScriptInstance == nullptr) {
        if (ObjectLists_Get(type, subtype).count < 1)
            return false;
        bool any = false;
        CInstance* candidate = SingleCandidate(type, subtype, &any);
        if (!any)
            return false;
        if (candidate != nullptr) {
            CLayer* layer = room != nullptr ? Layer_FindById(room, candidate->m_layerId) : nullptr;
            // An instance on a hidden layer, or on none that the room knows, gets no event, just
            // as the full walk would not reach it.
            if (layer == nullptr || !layer->visible)
                return false;
            BeginLayer(layer, type, subtype);
            // Checked after BeginLayer, so a flag changed by the begin script already counts.
            // EndLayer below runs whether or not the event did.
            if (Drawable(candidate) && HasEvent(candidate, type, subtype)) {
                if (setDepth)
                    SetLayerDepth(layer);
                run(candidate);
            }
            EndLayer(layer, type, subtype);
            return cleared;
        }
    }
    if (room == nullptr)
        return cleared;
    for (CLayer* layer = room->m_layers.tail; layer != nullptr; layer = layer->prev) {
        if (!layer->visible)
            continue;
        BeginLayer(layer, type, subtype);
        if (setDepth)
            SetLayerDepth(layer);
        // Relies on instance elements coming first in the list: the walk ends at the first element
        // of another kind.
        for (CLayerElement* e = layer->elements.head; e != nullptr && e->type == LAYER_ELEMENT_INSTANCE;
             e = e->next) {
            CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
            if (instance == nullptr)
                continue;
            // Leaves the element loop only; EndLayer still runs for this layer and the next layer
            // follows.
            if (instance->m_instanceFlags & INSTANCE_DEACTIVATED)
                break;
            if (Drawable(instance) && HasEvent(instance, type, subtype))
                run(instance);
        }
        EndLayer(layer, type, subtype);
    }
    return cleared;
}

int32_t BackBufferWidth()
{
    return g_GraphicsDisplay.backBufferWidth;
}

int32_t BackBufferHeight()
{
    return g_GraphicsDisplay.backBufferHeight;
}

// The whole-target view: through the default camera with the layer system,
// else the back end's 2D view.
void SetFullView(float w, float h)
{
    if (g_fFormat2)
        View_SetupDefaultCamera(0.0f, 0.0f, w, h, 0.0f);
    else
        Graphics_SetView2D(0.0f, 0.0f, w, h, 0.0f);
}

// Brings the application surface in line with the enabled setting before a frame is drawn: creates
// or resizes it when wanted, frees it when not. DrawRoom must call this before it reads the
// surface id or s_appSurfaceInUse.
void KeepApplicationSurface()
{
    const bool requested = g_AppSurface.enabled != 0;
    if (requested) {
        // While the surface was off, width and height held the back buffer size. Coming back into
        // use, the last enabled size replaces it, provided one was recorded.
        if (!s_appSurfaceInUse && g_AppSurface.lastEnabledWidth > 0) {
            g_AppSurface.width = g_AppSurface.lastEnabledWidth;
            g_AppSurface.height = g_AppSurface.lastEnabledHeight;
        }
        int32_t id = GR_Surface_GetApplicationSurface();
        // An id can outlive its surface, so existence is checked as well as the sign; a new
        // surface takes the current recorded size.
        if (id < 0 || !GR_Surface_Exists(id)) {
            id = GR_Surface_Create(g_AppSurface.width, g_AppSurface.height, -1, 6);
            GR_Surface_SetApplicationSurface(id);
        }
        int32_t w = 0, h = 0;
        // Taken after the creation above, so there is a surface to resize. The recorded size
        // changes only when the resize reports success.
        if (GR_Surface_TakePendingAppSurfaceSize(&w, &h) && GR_Surface_Resize(id, w, h)) {
            g_AppSurface.width = w;
            g_AppSurface.height = h;
        }
    } else {
        // Without the surface the room is drawn straight to the back buffer, and DrawRoom uses
        // these two fields for its viewport when views are off.
        g_AppSurface.width = BackBufferWidth();
        g_AppSurface.height = BackBufferHeight();
        const int32_t id = GR_Surface_GetApplicationSurface();
        if (id != kNoApplicationSurface) {
            GR_Surface_Free(id, true);
            GR_Surface_SetApplicationSurface(kNoApplicationSurface);
        }
    }
    // Stored last, because the test above compares the request with the state of the previous
    // pass.
    s_appSurfaceInUse = requested;
}

void DrawViews(CRoom* room)
{
    if (room->m_clearViewBackground)
        ClearToWindowColour();
    CCameraManager& cameras = CameraManager();
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        // Set before the visibility test, so it steps through hidden views too; code run while a
        // view is drawn reads that view's index from it.
        g_ViewCurrent = i;
        const RoomView& view = *room->m_pViews[i];
        if (!view.visible)
            continue;
        // Kept for this view and written back at the end of the loop body, so changes made while
        // one view is drawn do not reach the next.
        const float sx = g_AppSurface.portScaleX, sy = g_AppSurface.portScaleY;
        bool onSurface = false;
        // A view whose own surface no longer exists falls back to its port on the current target.
        if (view.surfaceId != -1 && GR_Surface_Exists(view.surfaceId)) {
            // Queued drawing belongs to the old target and has to go out before the target
            // changes.
            Graphics::Flush();
            if (g_fFormat2)
                cameras.SetActive(view.cameraId);
            GR_Surface_SetTarget(0, view.surfaceId);
            onSurface = true;
            Graphics::SetViewport(0, 0, GR_Surface_GetWidth(view.surfaceId), GR_Surface_GetHeight(view.surfaceId));
        } else {
            // Port values are in unscaled units and are truncated after scaling: an xport of 101
            // at scale 1.5 gives 151.5 and so 151.
            Graphics::SetViewport(static_cast<int>(static_cast<float>(view.xport) * sx),
                                  static_cast<int>(static_cast<float>(view.yport) * sy),
                                  static_cast<int>(static_cast<float>(view.wport) * sx),
                                  static_cast<int>(static_cast<float>(view.hport) * sy));
        }
        if (g_fFormat2) {
            cameras.SetActive(view.cameraId);
            // The camera may be missing, in which case the scripts and Apply are skipped but the
            // view is still drawn.
            if (CCamera* camera = cameras.Active()) {
                camera->RunBeginScript();
                camera->Apply();
            }
        } else {
            Graphics_SetView2D(view.xview, view.yview, view.wview, view.hview, view.angle);
        }
        // The culling rectangle is read only now, after the camera or 2D view for this view has
        // been set up.
        DrawRoom_View(Graphics_GetCullingRect());
        if (g_fFormat2) {
            // Selected again because code run during the drawing may have made another camera
            // active; the end script must go to this view's camera. Afterwards none is left
            // active.
            cameras.SetActive(view.cameraId);
            if (CCamera* camera = cameras.Active())
                camera->RunEndScript();
            cameras.SetActive(-1);
        }
        // Each target set above must be reset here, since DrawRoom gives up on the frame if the
        // surface stack is not empty later.
        if (onSurface)
            GR_Surface_ResetTarget();
        g_AppSurface.portScaleX = sx;
        g_AppSurface.portScaleY = sy;
    }
    Graphics::Flush();
}

void DrawCursor()
{
    const CSprite* sprite = Sprite_Data(g_GameState.cursorSprite);
    if (sprite == nullptr)
        return;
    float view[16];
    Matrix_Identity(view);
    // Shifts pixel positions by half the back buffer, for 1280 x 720 by (-640, -360), which moves
    // the middle of the buffer to the view's origin.
    view[12] = -static_cast<float>(BackBufferWidth()) * 0.5f;
    view[13] = -static_cast<float>(BackBufferHeight()) * 0.5f;
    view[14] = 16000.0f;
    Graphics::SetMatrix(MATRIX_VIEW, view);
    // The culling rectangle left by earlier drawing need not fit this view, so culling is off for
    // this one sprite and the former setting is put back.
    const bool noCull = Graphics_GetNoCull();
    Graphics_SetNoCull(true);
    // The running frame count serves as the image index, which is what animates the cursor.
    sprite->Draw(static_cast<float>(g_DrawFrameCount), static_cast<float>(Window_GetMouseX()),
                 static_cast<float>(Window_GetMouseY()), 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    Graphics_SetNoCull(noCull);
}
} // namespace

CInstance* Layer_ScriptInstance()
{
    return s_layerScriptInstance;
}

CInstance* Layer_EnsureScriptInstance()
{
    if (s_layerScriptInstance == nullptr)
        s_layerScriptInstance = new CInstance(0.0f, 0.0f, 0, Object_InternalIndex(), false);
    return s_layerScriptInstance;
}

// Clearing the pointer also lets FireDrawEvent use its shortcuts again, until the next script
// named by number makes a new instance.
void Layer_FreeScriptInstance()
{
    // The collector reclaims the instance once it is no longer a root.
    if (!g_GC.enabled)
        delete s_layerScriptInstance;
    s_layerScriptInstance = nullptr;
}

// Runs a layer's begin or end script, given either as a method object or as a script number.
// Globals for the layer and event are saved first and restored last, because this runs in the
// middle of another event's pass.
void Layer_RunScript(int32_t layerId, const RValue& script, int32_t type, int32_t subtype)
{
    const bool method = RValue_GetKind(&script) == VALUE_OBJECT;
    // Any number kind names a script; -1 names none.
    const int32_t index = method ? -1 : Arg_GetInt32(&script, 0);
    if (!method && index == -1)
        return;
    const int32_t savedLayer = g_LayerCurrentId, savedType = g_EventType, savedSubtype = g_EventSubtype;
    g_LayerCurrentId = layerId;
    g_EventType = type;
    g_EventSubtype = subtype;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    if (method) {
        // A method is called with the global object and needs no script instance, so it does not
        // create one.
        Method_Call(Variable_GlobalObject(), &result, &script, 0, nullptr);
    } else {
        CInstance* self = Layer_EnsureScriptInstance();
        // The instance is shared by all layers, so it is placed on this one just for the call and
        // taken off again; otherwise it would still claim this layer when used elsewhere.
        self->m_instanceFlags |= INSTANCE_ON_LAYER;
        self->m_layerId = layerId;
        Script_Perform(index, self, self, 0, &result, nullptr);
        self->m_instanceFlags &= ~INSTANCE_ON_LAYER;
        self->m_layerId = -1;
    }
    // The script's return value is not used, but whatever it holds must be released.
    RValue_Free(&result);
    g_LayerCurrentId = savedLayer;
    g_EventType = savedType;
    g_EventSubtype = savedSubtype;
}

void Layer_CallEffectEvent(const CLayer* layer, const char* method, int32_t type, int32_t subtype)
{
    // A null layer and a layer whose effect has no host end the same way: no call is made and no
    // global is touched.
    ZqObjectBase* host = layer != nullptr ? EffectsManager::GetFilterHost(&layer->effect) : nullptr;
    if (host == nullptr || method == nullptr)
        return;
    const int32_t savedLayer = g_LayerCurrentId, savedType = g_EventType, savedSubtype = g_EventSubtype;
    g_LayerCurrentId = layer->id;
    g_EventType = type;
    g_EventSubtype = subtype;
    RValue id;
    id.v64 = 0;
    id.v32 = layer->id;
    id.flags = 0;
    id.kind = VALUE_INT32;
    FilterHost::CallEvent(host, method, 1, &id);
    g_LayerCurrentId = savedLayer;
    g_EventType = savedType;
    g_EventSubtype = savedSubtype;
}

void Layer_SetShader(int32_t shader)
{
    // Here -1 means leave the current shader alone, not reset it; the reset is left to EndLayer.
    if (shader != -1)
        Shader_Set(shader);
}

void Room_DrawLayers(const CullingRect& rect)
{
    SetCulling(rect);
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    for (CLayer* layer = room->m_layers.tail; layer != nullptr; layer = layer->prev) {
        if (!layer->visible)
            continue;
        // Set before BeginLayer, so whatever the begin script draws already lies at the layer's
        // depth.
        SetLayerDepth(layer);
        BeginLayer(layer, 8, 0);
        // Stopping early ends just this layer's elements; its end script, shader reset and effect
        // end still run.
        for (CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
            if (!DrawElement(rect, layer, e))
                break;
        EndLayer(layer, 8, 0);
    }
    Graphics::Flush();
}

void Room_FireDrawEvent(const CullingRect& rect, int32_t type, int32_t subtype)
{
    FireDrawEvent(rect, type, subtype, true, false);
}

bool Room_FirePreDrawEvent(const CullingRect& rect, int32_t type, int32_t subtype, bool clearFirst)
{
    // Unlike Room_FireDrawEvent this leaves the depth alone. False means no clear took place, so a
    // caller that asked for one must do it itself.
    return FireDrawEvent(rect, type, subtype, false, clearFirst);
}

void DrawRoom_View(const CullingRect& rect)
{
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_DRAW_THE_ROOM);
    SetCulling(rect);
    const CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    // Either flag clears depth and stencil, but the colour is cleared only when the room shows
    // one; otherwise the picture already in the target stays.
    if (room->m_clearDisplayBuffer != 0 || room->m_showColour != 0)
        Graphics::Clear(room->m_colour | 0xFF000000u, 1.0f, 0,
                        CLEAR_DEPTH_STENCIL | (room->m_showColour != 0 ? CLEAR_COLOUR : 0u));
    Room_FireDrawEvent(rect, 8, 72);
    // Pending changes are handled after each of the three passes, when no layer walk is under way.
    Run_ProcessPendingChanges();
    Room_DrawLayers(rect);
    Run_ProcessPendingChanges();
    Room_FireDrawEvent(rect, 8, 73);
    Run_ProcessPendingChanges();
}

namespace
{
// Whether the point (x, y) lands exactly on the clip corner (cx, cy).
bool MapsTo(const float m[16], float x, float y, float cx, float cy)
{
    constexpr float kExact = 1e-5f;
    // Transforms the row vector (x, y, 0, 1), so the z terms of the matrix drop out. Testing w > 0
    // first keeps the divisions below from running on zero or on a point behind the eye.
    const float w = x * m[3] + y * m[7] + m[15];
    return w > 0.0f && std::fabs((x * m[0] + y * m[4] + m[12]) / w - cx) < kExact &&
           std::fabs((x * m[1] + y * m[5] + m[13]) / w - cy) < kExact;
}

// The one colour target bound, or null when there are more.
TextureRecord* SoleTarget()
{
    const int level = Graphics_GetTargetLevel();
    // A resource copy fills one texture only, so a second bound target rules it out.
    for (int slot = 1; slot < kColourTargets; ++slot)
        if (Graphics_GetTarget(level, slot) != nullptr)
            return nullptr;
    return Graphics_GetTarget(level, 0);
}

// Where drawing the surface at (x, y, width, height) with the copy's reset
// states puts each of its texels on one pixel of the sole target and
// covers it all, a straight copy shows the same pixels without a shaded
// full-window pass: the source and the target textures, else nulls.
std::pair<GpuTexture2D*, GpuTexture2D*> StraightCopy(int32_t id, float x, float y, float width, float height)
{
    const TextureRecord* source = GR_Surface_GetTextureRecord(id);
    const TextureRecord* target = SoleTarget();
    // A texture cannot be copied onto itself, and multisampled ones are left to the drawn path.
    if (source == nullptr || target == nullptr || source == target || source->part == nullptr ||
        target->part == nullptr || source->part->texture == nullptr || target->part->texture == nullptr ||
        source->part->multisampled != nullptr || target->part->multisampled != nullptr)
        return {};
    const int32_t sw = GR_Surface_GetWidth(id), sh = GR_Surface_GetHeight(id);
    // CopyResource takes neither a rectangle nor a scale, so all sizes must agree: a 1280 x 720
    // surface for a 1920 x 1080 window fails here and is drawn instead.
    if (x != 0.0f || y != 0.0f || width != static_cast<float>(sw) || height != static_cast<float>(sh) ||
        target->part->texture->desc.width != static_cast<uint32_t>(sw) ||
        target->part->texture->desc.height != static_cast<uint32_t>(sh))
        return {};
    int port[4];
    Graphics_GetViewport(port);
    // The copy ignores viewport and write mask, so it matches a draw only with the full viewport
    // and all four channel bits set.
    if (port[0] != 0 || port[1] != 0 || port[2] != sw || port[3] != sh ||
        (RenderStateManager::GetRenderState(RS_COLORWRITEENABLE) & 15u) != 15u)
        return {};
    float m[16];
    Graphics::GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, m);
    // Clip space has y pointing up, so the top left is (-1, 1) and the bottom right (1, -1). The
    // third corner rules out a matrix that swaps the axes.
    if (!MapsTo(m, 0.0f, 0.0f, -1.0f, 1.0f) || !MapsTo(m, width, height, 1.0f, -1.0f) ||
        !MapsTo(m, width, 0.0f, 1.0f, 1.0f))
        return {};
    return {source->part->texture, target->part->texture};
}
} // namespace

void AppSurface_DrawToScreen(int32_t id, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates)
{
    // Queued drawing may still be meant for this surface or the target, so it goes out before
    // either is used.
    Graphics::Flush();
    if (GR_Surface_GetTextureRecord(id) == nullptr)
        return;
    const float sw = static_cast<float>(GR_Surface_GetWidth(id));
    const float sh = static_cast<float>(GR_Surface_GetHeight(id));
    // The straight copy stands in for a draw with these states switched off; a caller that keeps
    // its own states, blending for one, must get a real draw.
    if (resetStates) {
        const auto [source, target] = StraightCopy(id, x, y, width, height);
        // Returning from here needs no restoring, as no render state or shader has been changed
        // yet.
        if (source != nullptr) {
            HookTable<DrawObserver>::Current().copy(GR_Surface_GetTextureRecord(id), SoleTarget());
            g_GraphicsDisplay.context->CopyResource(target, source);
            return;
        }
    }
    Shader* shader = Shader_GetPending();
    // The game's own values of the states switched off for the copy come
    // back afterwards: blending stays on for the next frame's drawing.
    constexpr int kResetStates[] = {RS_CULLMODE,         RS_ZTESTENABLE,     RS_LIGHTING,     RS_FOGENABLE,
                                    RS_ALPHABLENDENABLE, RS_ALPHATESTENABLE, RS_STENCILENABLE};
    uint32_t kept[std::size(kResetStates)] = {};
    if (resetStates) {
        for (size_t i = 0; i < std::size(kResetStates); ++i) {
            kept[i] = RenderStateManager::GetRenderState(kResetStates[i]);
            RenderStateManager::SetRenderState(kResetStates[i], 0);
        }
        Shader_SetPending(nullptr);
        Shader_Apply();
    }
    if (keepAspect && sw > 0.0f && sh > 0.0f) {
        const float ratio = sw / sh;
        // Too tall a box: a 1280 x 720 surface in 1024 x 768 needs 576 rows, so y moves down by 96
        // and the bars lie above and below.
        if (height > width / ratio) {
            const float drawn = sh / sw * width;
            y += (height - drawn) * 0.5f;
            height = drawn;
        } else if (width / ratio > height) {
            // Too wide a box: a 1280 x 960 surface in 1920 x 1080 is drawn 1440 wide, so x moves
            // right by 240.
            const float drawn = ratio * height;
            x += (width - drawn) * 0.5f;
            width = drawn;
        }
    }
    GR_Surface_DrawStretched(id, x, y, width, height, 0xFFFFFF, 1.0f);
    // Sends the draw out while the states are still off; restoring them first would let them
    // affect the copy.
    Graphics::Flush();
    if (resetStates) {
        for (size_t i = 0; i < std::size(kResetStates); ++i)
            RenderStateManager::SetRenderState(kResetStates[i], kept[i]);
        RenderStateManager::FlushAll();
        Shader_SetPending(shader);
    }
}

void DrawRoom()
{
    Graphics_FrameWillShow();
    CRoom* room = Run_CurrentRoom;
    // Comes first because it may create, resize or free the surface that the next lines read.
    KeepApplicationSurface();
    const bool inUse = s_appSurfaceInUse;
    const int32_t appId = GR_Surface_GetApplicationSurface();
    const float bw = static_cast<float>(BackBufferWidth()), bh = static_cast<float>(BackBufferHeight());

    Graphics::SetViewport(0, 0, BackBufferWidth(), BackBufferHeight());
    SetFullView(bw, bh);
    g_AppSurface.portScaleX = g_AppSurface.portScaleY = 1.0f;

    const bool clearDisplay = room != nullptr && room->m_clearDisplayBuffer != 0;
    const bool cleared = Room_FirePreDrawEvent(Rect(0, 0, bw, bh), 8, 76, clearDisplay);
    bool deferredClear = false;
    if (clearDisplay && !cleared) {
        // With the surface in use the window clear is put off until the target is the back buffer
        // again, just before the post-draw event.
        if (inUse)
            deferredClear = true;
        else
            ClearToWindowColour();
    }
    if (inUse)
        GR_Surface_SetTarget(0, appId);
    // Done ahead of the branch below, so DrawViews works with this frame's view values.
    Room_UpdateViews();

    if (room != nullptr && room->m_viewsEnabled != 0) {
        DrawViews(room);
    } else {
        g_ViewCurrent = 0;
        Graphics::Flush();
        Graphics::SetViewport(0, 0, g_AppSurface.width, g_AppSurface.height);
        if (room != nullptr) {
            // The view spans the whole room while the viewport spans the target, so the room is
            // stretched to fit when the sizes differ.
            SetFullView(static_cast<float>(room->m_width), static_cast<float>(room->m_height));
            DrawRoom_View(Graphics_GetCullingRect());
        }
    }
    if (inUse)
        GR_Surface_ResetTarget();

    const CullingRect window = Rect(0, 0, bw, bh);
    Graphics::SetViewport(0, 0, BackBufferWidth(), BackBufferHeight());
    Graphics_SetView2D(0.0f, 0.0f, bw, bh, 0.0f);
    // The post-draw event works in back buffer pixels, so the scales are 1 during it and return to
    // the room's values afterwards.
    const float sx = g_AppSurface.portScaleX, sy = g_AppSurface.portScaleY;
    g_AppSurface.portScaleX = g_AppSurface.portScaleY = 1.0f;
    if (deferredClear)
        ClearToWindowColour();

    Room_FireDrawEvent(window, 8, 77);
    Run_ProcessPendingChanges();
    // A non-zero depth means a target was set and not reset, so later drawing would miss the
    // window; the surface copy, GUI events and cursor are left out of this frame.
    if (GR_Surface_GetStackDepth() != 0) {
        ReportError("Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
        return;
    }
    g_AppSurface.portScaleX = sx;
    g_AppSurface.portScaleY = sy;
    if (g_fFormat2)
        GR_SetDepth(0.0f);
    if (g_AppSurface.drawn != 0 && inUse && g_GraphicsDisplay.fullscreenRequested != 0) {
        // The rectangle is worked out from both sizes, so the copy is told not to fit the aspect a
        // second time.
        const AppSurfaceRect r = AppSurface_FullscreenRect(BackBufferWidth(), BackBufferHeight(),
                                                           GR_Surface_GetWidth(appId), GR_Surface_GetHeight(appId));
        AppSurface_DrawToScreen(appId, static_cast<float>(r.x1), static_cast<float>(r.y1),
                                static_cast<float>(r.x2 - r.x1), static_cast<float>(r.y2 - r.y1), false, true);
    } else if (g_AppSurface.drawn != 0 && inUse) {
        AppSurface_DrawToScreen(appId, 0.0f, 0.0f, bw, bh, g_AppSurface.keepAspect != 0, true);
    }

    g_Gui.drawing = true;
    GUI_RestoreTransform();
    // The events run in this listed order, not by number. The culling rectangle is read anew for
    // each, since the one before may have changed the view.
    for (int32_t subtype : {74, 64, 75}) {
        Room_FireDrawEvent(Graphics_GetCullingRect(), 8, subtype);
        Run_ProcessPendingChanges();
    }
    g_Gui.drawing = false;
    // Drawn last, so the cursor lies over the GUI.
    DrawCursor();
    g_ViewCurrent = 0;
}

void Room_DrawInstance(CInstance* instance)
{
    if (!Drawable(instance) || instance->m_pObject == nullptr)
        return;
    // An object's own draw event replaces the default sprite drawing; the sprite below then
    // appears only if the event draws it.
    if (instance->m_pObject->HasEvent(8, 0)) {
        // Names the instance only while its event runs and goes back to null, not to an earlier
        // value.
        g_pCurrentDrawingInstance = instance;
        PerformInstanceEvent(instance, instance, 8, 0);
        g_pCurrentDrawingInstance = nullptr;
        return;
    }
    if (const CSprite* sprite = Sprite_Data(instance->m_spriteIndex)) {
        if (instance->m_instanceFlags & INSTANCE_IDENTITY_TRANSFORM)
            sprite->DrawInstanceSimple(instance);
        else
            sprite->DrawInstance(instance);
    }
}
