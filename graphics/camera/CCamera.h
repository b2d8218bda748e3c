// A camera: a room rectangle with an angle turned into view and projection
// matrices (kept with their product and the three inverses), an optional
// follow target with borders and a speed limit, and three script values
// (begin, end, update) run around the views it draws.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class Camera_GCProxy;
class IBuffer;
class SaveReader;

class CCamera
{
public:
    CCamera();
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Store the matrix and its inverse, recompute the product and its
    // inverse, then the 2D flag.
    void SetViewMat(const float m[16]);
    void SetProjMat(const float m[16]);
    // View from (cx, cy, eyeZ) towards (cx, cy, 0), turned by the angle in
    // degrees, with that projection.
    void SetLookAt(float cx, float cy, float eyeZ, float angle, const float projection[16]);
    // Orthographic or perspective view around a centre; both clear dirty.
    void BuildOrthoView(float cx, float cy);
    void BuildPerspectiveView(float cx, float cy);
    // Rebuilds around the view rectangle's centre, keeping the kind of
    // projection (perspective when its row 2, column 3 term is not 0).
    void Rebuild();
    // Makes the matrices current in the back end with the view region.
    void Apply();
    // Per-frame update of a visible view: update script or following.
    void Update();
    bool RunBeginScript() { return RunScript(m_beginScript); }
    bool RunEndScript() { return RunScript(m_endScript); }
    // Checks and stores a script value; the name goes into the error text.
    void SetBeginScript(const RValue* value);
    void SetEndScript(const RValue* value);
    void SetUpdateScript(const RValue* value);
    // Matrices, view rectangle and angle of the source.
    void CopyTransforms(const CCamera& source);
    // The camera record of a game save (a method script is saved as -1);
    // reading it back stores each script index as a number.
    void Serialise(IBuffer* buffer) const;
    void ReadSaved(SaveReader& reader);

    bool IsPerspective() const { return m_projection[11] != 0.0f; }

    // Made the first time a script value receives a method.
    Camera_GCProxy* m_proxy = nullptr;
    float m_projection[16];
    float m_view[16];
    float m_viewProjection[16];
    float m_invProjection[16];
    float m_invView[16];
    float m_invViewProjection[16];
    float m_viewX = 0.0f;
    float m_viewY = 0.0f;
    float m_viewWidth = 0.0f;
    float m_viewHeight = 0.0f;
    float m_speedX = 0.0f;
    float m_speedY = 0.0f;
    float m_borderX = 0.0f;
    float m_borderY = 0.0f;
    float m_angle = 0.0f;
    int32_t m_target = -1;
    int32_t m_id = -1;
    RValue m_beginScript;
    RValue m_endScript;
    RValue m_updateScript;
    uint8_t m_is2D = 1;
    uint8_t m_dirty = 0;
    uint8_t m_roomClone = 0;
    uint8_t m_persistentRoom = 0;

private:
    void Update2DFlag();
    void RecomputeProduct();
    void FollowTarget();
    bool RunScript(const RValue& value);
    void StoreScript(RValue& slot, const RValue* value, const char* name);
};

// The check of the script setters: numbers, int32, int64, bools and
// methods pass; anything else reports "<name> :: invalid script reference".
void Script_CheckReference(const RValue* value, const char* name);
