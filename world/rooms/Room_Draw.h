// The room's draw pass: the application surface kept in step with the
// game's wishes, Pre-Draw, the room drawn once per visible view (or once
// for the whole room), Post-Draw, the application surface copied to the
// back buffer, the GUI events in window space and the cursor sprite. Every
// draw event walks the layers from the greatest depth to the smallest, so
// that layer effects, scripts and shaders bracket the instances' events.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class CInstance;
struct CLayer;
struct CullingRect;

// Layer drawing forced to one depth (layer_force_draw_depth).
struct LayerForcedDepth
{
    bool forced = false;
    float depth = 0.0f;
};
extern LayerForcedDepth g_LayerForcedDepth;

// The layer whose script or effect event runs; -1 outside.
extern int32_t g_LayerCurrentId;

void DrawRoom();
// An instance's Draw event or, without one, its sprite; nothing for an
// instance that is not visible and live.
void Room_DrawInstance(CInstance* instance);
void DrawRoom_View(const CullingRect& rect);
void Room_DrawLayers(const CullingRect& rect);
void Room_FireDrawEvent(const CullingRect& rect, int32_t type, int32_t subtype);
// True when it cleared the display (clearFirst, before the first event).
bool Room_FirePreDrawEvent(const CullingRect& rect, int32_t type, int32_t subtype, bool clearFirst);
// A layer's begin or end script: a method value, or a script index (-1 none).
void Layer_RunScript(int32_t layerId, const RValue& script, int32_t type, int32_t subtype);
void Layer_SetShader(int32_t shader);
// Calls the method ("layer_begin" or "layer_end") of the layer's effect
// with the layer id, as the layer's event (type, subtype).
void Layer_CallEffectEvent(const CLayer* layer, const char* method, int32_t type, int32_t subtype);
// Copies the surface into (x, y, width, height) of the back buffer.
void AppSurface_DrawToScreen(int32_t id, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates);

// The instance layer scripts run as; made on the first script by index,
// freed when the room ends.
CInstance* Layer_ScriptInstance();
CInstance* Layer_EnsureScriptInstance();
void Layer_FreeScriptInstance();
