/*
 * Implements the camera_* and view_* script builtins. A camera builtin typically checks its
 * argument count, finds its camera by id in the camera manager and then reads or writes that
 * camera's fields, matrices or scripts; families that differ only in the field or script they
 * touch are templates, partly driven by small tables. Later changes to position, size or angle
 * just mark the camera dirty, and the matrix builtins rebuild a dirty camera before they go on.
 * The view_* builtins hand over to the getters and setters of the room's view variables.
 * Camera_RegisterBuiltins enters the whole table.
 */
#include "world/camera/Builtins_Camera.h"

#include "base/console/ReportError.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/Code_Function.h"
#include "world/builtins/Builtins_Instance.h"
#include "world/rooms/Room_BuiltinFields.h"

#include <cstring>

namespace
{
// The default result -1, then the count check; false when the count is wrong.
bool Start(RValue& result, int argc, int expected, const char* name)
{
    // Written first, so that a wrong count or an unknown camera leaves -1 for the script. Builtins
    // with nothing to return leave it there on success too.
    RValue_FromReal(&result, -1.0);
    if (argc == expected)
        return true;
    ReportError("%s() - wrong number of arguments", name);
    return false;
}

// The camera named by the first argument after the count check, or null.
CCamera* CameraArg(RValue& result, int argc, RValue* args, int expected, const char* name)
{
    // Null covers a wrong count, which Start has reported, and an id without a camera, which gets
    // no message here. The caller can simply return in both cases, as the result already holds -1.
    if (!Start(result, argc, expected, name))
        return nullptr;
    return CameraManager().GetCamera(Arg_GetInt32(args, 0));
}

// Replaces the default result with a new array of 16 reals, in the order in which the matrix lies
// in memory.
void MatrixResult(RValue& result, const float m[16])
{
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    Array_Resize(array, 16);
    for (int32_t i = 0; i < 16; ++i)
        RValue_FromReal(array->ElementAt(i), m[i]);
}

void F_CameraCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue*)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 0) {
        ReportError("camera_create() - doesn't take any arguments");
        return;
    }
    RValue_FromReal(&result, CameraManager().CreateCamera()->m_id);
}

void F_CameraCreateView(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (argc < 4) {
        ReportError("camera_create_view() - must have at least 4 arguments");
        return;
    }
    // Created only after the count check, so a rejected call leaves no unused camera behind.
    CCamera* camera = CameraManager().CreateCamera();
    // Gives argument i, or the fallback when the call was shorter: camera_create_view(0, 0, 640,
    // 480, 45) sets the angle to 45 and leaves both speeds at -1 and both borders at 0.
    auto optional = [&](int i, float fallback) { return argc > i ? Arg_GetFloat(args, i) : fallback; };
    camera->m_viewX = Arg_GetFloat(args, 0);
    camera->m_viewY = Arg_GetFloat(args, 1);
    camera->m_viewWidth = Arg_GetFloat(args, 2);
    camera->m_viewHeight = Arg_GetFloat(args, 3);
    camera->m_angle = optional(4, 0.0f);
    camera->m_target = argc > 5 ? Arg_GetInt32(args, 5) : -1;
    camera->m_speedX = optional(6, -1.0f);
    camera->m_speedY = optional(7, -1.0f);
    camera->m_borderX = optional(8, 0.0f);
    camera->m_borderY = optional(9, 0.0f);
    // The fields were written directly, so the camera is rebuilt from them before its id reaches
    // the script.
    camera->Rebuild();
    RValue_FromReal(&result, camera->m_id);
}

void F_CameraDestroy(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Start(result, argc, 1, "camera_destroy"))
        return;
    const int32_t id = Arg_GetInt32(args, 0);
    CCameraManager& manager = CameraManager();
    // The null test matters: with no active camera and an unknown id both sides would be null and
    // compare equal. The active camera is deselected before it is destroyed, so that the manager
    // does not go on using it.
    if (manager.Active() != nullptr && manager.Active() == manager.GetCamera(id))
        manager.SetActive(-1);
    manager.DestroyCamera(id);
}

void F_CameraApply(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CCamera* camera = CameraArg(result, argc, args, 1, "camera_apply"))
        camera->Apply();
}

void F_CameraCopyTransforms(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Start(result, argc, 2, "camera_copy_transforms"))
        return;
    // The destination is argument 0 and the source argument 1. Nothing is written until both are
    // found and known to be different cameras.
    CCamera* destination = CameraManager().GetCamera(Arg_GetInt32(args, 0));
    if (destination == nullptr) {
        ReportError("camera_copy_transforms() - camera to copy to doesn't exist");
        return;
    }
    CCamera* source = CameraManager().GetCamera(Arg_GetInt32(args, 1));
    if (source == nullptr) {
        ReportError("camera_copy_transforms() - camera to copy from doesn't exist");
        return;
    }
    if (source == destination) {
        ReportError("camera_copy_transforms() - source and destination cameras are the same");
        return;
    }
    // Only the view values and the matrices are taken over; the target and the scripts are not
    // among them.
    destination->m_viewX = source->m_viewX;
    destination->m_viewY = source->m_viewY;
    destination->m_viewWidth = source->m_viewWidth;
    destination->m_viewHeight = source->m_viewHeight;
    destination->m_speedX = source->m_speedX;
    destination->m_speedY = source->m_speedY;
    destination->m_borderX = source->m_borderX;
    destination->m_borderY = source->m_borderY;
    destination->m_angle = source->m_angle;
    // The matrices are copied and not rebuilt from the fields, so ones set through
    // camera_set_view_mat or camera_set_proj_mat come across as well.
    destination->SetViewMat(source->m_view);
    destination->SetProjMat(source->m_projection);
}

void F_CameraGetActive(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const CCamera* active = CameraManager().Active();
    RValue_FromReal(&result, active != nullptr ? active->m_id : -1);
}

void F_CameraGetDefault(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // The stored id can outlast its camera, so it is looked up again, and -1 is returned when the
    // camera is gone.
    const bool exists = g_DefaultCameraId != -1 && CameraManager().GetCamera(g_DefaultCameraId) != nullptr;
    RValue_FromReal(&result, exists ? g_DefaultCameraId : -1);
}

void F_CameraSetDefault(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // No count check, but nothing is read past the arguments given.
    if (argc < 1)
        return;
    const int32_t id = Arg_GetInt32(args, 0);
    // An id without a camera is ignored and the previous default stays.
    if (CameraManager().GetCamera(id) != nullptr)
        g_DefaultCameraId = id;
}

// camera_set_view_mat and camera_set_proj_mat.
template <bool View>
void F_CameraSetMatrix(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The template argument picks the matrix at compile time; the name serves the error messages
    // of both variants.
    const char* name = View ? "camera_set_view_mat" : "camera_set_proj_mat";
    CCamera* camera = CameraArg(result, argc, args, 2, name);
    if (camera == nullptr)
        return;
    // Only an array is read as one.
    if (RValue_GetKind(&args[1]) != VALUE_ARRAY || args[1].pArray == nullptr) {
        ReportError("%s() - array invalid (has it been created properly?)", name);
        return;
    }
    RefDynamicArrayOfRValue* array = args[1].pArray;
    // The length must be exactly 16, because the loop below reads that many elements without
    // another check.
    if (array->Length() != 16) {
        ReportError("%s() - must be 16 entries in array", name);
        return;
    }
    // All entries are converted into a local matrix first, so the camera is not touched until the
    // whole array has been read.
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = Arg_GetFloat(array->m_pElements, i);
    // A pending rebuild goes first, so the matrix given here is laid over the rebuilt ones. In the
    // other order the rebuild would come after it and could replace it.
    if (camera->m_dirty)
        camera->Rebuild();
    if (View)
        camera->SetViewMat(m);
    else
        camera->SetProjMat(m);
}

// Returns a copy of the view or projection matrix as an array of 16 reals, brought up to date
// first.
template <bool View>
void F_CameraGetMatrix(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    CCamera* camera = CameraArg(result, argc, args, 1, View ? "camera_get_view_mat" : "camera_get_proj_mat");
    if (camera == nullptr)
        return;
    // Builtins such as camera_set_view_pos only set the dirty mark, so without this the script
    // would get the matrix from before its change.
    if (camera->m_dirty)
        camera->Rebuild();
    // A local copy, because the sign change below must not reach the camera's own matrix.
    float m[16];
    std::memcpy(m, View ? camera->m_view : camera->m_projection, sizeof m);
    // In the projection the second entry of each row, that is elements 1, 5, 9 and 13, is returned
    // with its sign turned: an element 5 of -2 reaches the script as 2.
    if (!View)
        for (int row = 0; row < 4; ++row)
            m[row * 4 + 1] = -m[row * 4 + 1];
    MatrixResult(result, m);
}

// Picks one of a camera's three scripts at compile time. The values index kNames in both the
// setter and the getter, so the order here and in those two tables must stay the same.
enum class Script
{
    Begin,
    End,
    Update,
};

// Returns a reference to the camera's own field, so a caller that wants to keep the value must
// copy it, as F_CameraGetScript does.
RValue& ScriptOf(CCamera& camera, Script which)
{
    switch (which) {
    case Script::Begin:
        return camera.m_beginScript;
    case Script::End:
        return camera.m_endScript;
    case Script::Update:
        break;
    }
    // Update leaves the switch and ends up here, so the function returns a field on every path.
    return camera.m_updateScript;
}

template <Script Which>
void F_CameraSetScript(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    constexpr const char* kNames[] = {"camera_set_begin_script", "camera_set_end_script", "camera_set_update_script"};
    CCamera* camera = CameraArg(result, argc, args, 2, kNames[static_cast<int>(Which)]);
    if (camera == nullptr)
        return;
    // Writing goes through the camera's own setters and not through ScriptOf, which serves the
    // getter.
    switch (Which) {
    case Script::Begin:
        camera->SetBeginScript(&args[1]);
        break;
    case Script::End:
        camera->SetEndScript(&args[1]);
        break;
    case Script::Update:
        camera->SetUpdateScript(&args[1]);
        break;
    }
}

template <Script Which>
void F_CameraGetScript(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    constexpr const char* kNames[] = {"camera_get_begin_script", "camera_get_end_script", "camera_get_update_script"};
    if (CCamera* camera = CameraArg(result, argc, args, 1, kNames[static_cast<int>(Which)]))
        RValue_Assign(&result, &ScriptOf(*camera, Which));
}

// camera_set_view_pos, _size, _speed and _border: two floats into two fields.
struct PairSetter
{
    const char* name;
    // Pointers to members, so one function body can write different fields of whichever camera was
    // found.
    float CCamera::*first;
    float CCamera::*second;
    // Whether the write calls for a rebuild: true for position and size, false for speed and
    // border.
    bool marksDirty;
};

// The rows are picked by number, F_CameraSetPair<0> to F_CameraSetPair<3> in kCameraBuiltins, so
// moving one here would join a script name to the wrong fields.
constexpr PairSetter kPairSetters[] = {
    {"camera_set_view_pos", &CCamera::m_viewX, &CCamera::m_viewY, true},
    {"camera_set_view_size", &CCamera::m_viewWidth, &CCamera::m_viewHeight, true},
    {"camera_set_view_speed", &CCamera::m_speedX, &CCamera::m_speedY, false},
    {"camera_set_view_border", &CCamera::m_borderX, &CCamera::m_borderY, false},
};

template <int Index>
void F_CameraSetPair(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    const PairSetter& setter = kPairSetters[Index];
    CCamera* camera = CameraArg(result, argc, args, 3, setter.name);
    if (camera == nullptr)
        return;
    // Argument 0 was the camera, so the values start at 1: camera_set_view_size(id, 320, 180) uses
    // row 1 and stores 320 as the width and 180 as the height.
    camera->*setter.first = Arg_GetFloat(args, 1);
    camera->*setter.second = Arg_GetFloat(args, 2);
    if (setter.marksDirty)
        camera->m_dirty = 1;
}

void F_CameraSetViewAngle(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CCamera* camera = CameraArg(result, argc, args, 2, "camera_set_view_angle")) {
        camera->m_angle = Arg_GetFloat(args, 1);
        // The angle needs a rebuild just as position and size do; it has a function of its own
        // because it is a single value.
        camera->m_dirty = 1;
    }
}

void F_CameraSetViewTarget(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Stored as an integer without a check that such an instance exists, and without marking the
    // camera dirty.
    if (CCamera* camera = CameraArg(result, argc, args, 2, "camera_set_view_target"))
        camera->m_target = Arg_GetInt32(args, 1);
}

struct FieldGetter
{
    const char* name;
    float CCamera::*field;
};

// Picked by number like kPairSetters: F_CameraGetField<0> to F_CameraGetField<8> in
// kCameraBuiltins follow this order.
constexpr FieldGetter kFieldGetters[] = {
    {"camera_get_view_x", &CCamera::m_viewX},
    {"camera_get_view_y", &CCamera::m_viewY},
    {"camera_get_view_width", &CCamera::m_viewWidth},
    {"camera_get_view_height", &CCamera::m_viewHeight},
    {"camera_get_view_speed_x", &CCamera::m_speedX},
    {"camera_get_view_speed_y", &CCamera::m_speedY},
    {"camera_get_view_border_x", &CCamera::m_borderX},
    {"camera_get_view_border_y", &CCamera::m_borderY},
    {"camera_get_view_angle", &CCamera::m_angle},
};

template <int Index>
void F_CameraGetField(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    const FieldGetter& getter = kFieldGetters[Index];
    // Reads the field as it stands, with no rebuild, since the setters write these fields at once
    // and leave only the matrices behind.
    if (const CCamera* camera = CameraArg(result, argc, args, 1, getter.name))
        RValue_FromReal(&result, camera->*getter.field);
}

void F_CameraGetViewTarget(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    const CCamera* camera = CameraArg(result, argc, args, 1, "camera_get_view_target");
    if (camera == nullptr)
        return;
    // A negative target such as the default -1 comes back as a plain number; zero and above comes
    // back as an instance id.
    if (camera->m_target < 0)
        RValue_FromReal(&result, camera->m_target);
    else
        RValue_FromInstanceId(&result, camera->m_target);
}

// The view builtins share the view variables' getters and setters; the view
// index comes first.
// They check no count; with too few arguments they read none and do nothing.
template <bool (*Getter)(ZqObjectBase*, int32_t, RValue*)>
void F_ViewGet(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    // The getter writes straight into result and its return value is not used. Without a view
    // index result stays as the caller passed it.
    if (argc >= 1)
        Getter(self, Arg_GetInt32(args, 0), &result);
}

// The value reaches the setter unconverted, and the RoomStore argument given in kCameraBuiltins
// decides how it is stored.
template <bool (*Setter)(ZqObjectBase*, int32_t, const RValue*)>
void F_ViewSet(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (argc >= 2)
        Setter(self, Arg_GetInt32(args, 0), &args[1]);
}

struct Row
{
    const char* name;
    TSLBuiltinFunction function;
    // For camera_create_view this is the least number, 4; the function itself reads up to ten.
    int32_t argumentCount;
};

// The order fixes each builtin's index, which translated game code calls.
constexpr Row kCameraBuiltins[] = {
    {"camera_create", F_CameraCreate, 0},
    {"camera_create_view", F_CameraCreateView, 4},
    {"camera_destroy", F_CameraDestroy, 1},
    {"camera_apply", F_CameraApply, 1},
    {"camera_copy_transforms", F_CameraCopyTransforms, 2},
    {"camera_get_active", F_CameraGetActive, 0},
    {"camera_get_default", F_CameraGetDefault, 0},
    {"camera_set_default", F_CameraSetDefault, 1},
    {"camera_set_view_mat", F_CameraSetMatrix<true>, 2},
    {"camera_set_proj_mat", F_CameraSetMatrix<false>, 2},
    {"camera_set_update_script", F_CameraSetScript<Script::Update>, 2},
    {"camera_set_begin_script", F_CameraSetScript<Script::Begin>, 2},
    {"camera_set_end_script", F_CameraSetScript<Script::End>, 2},
    {"camera_set_view_pos", F_CameraSetPair<0>, 3},
    {"camera_set_view_size", F_CameraSetPair<1>, 3},
    {"camera_set_view_speed", F_CameraSetPair<2>, 3},
    {"camera_set_view_border", F_CameraSetPair<3>, 3},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2},
    {"camera_set_view_target", F_CameraSetViewTarget, 2},
    {"camera_get_view_mat", F_CameraGetMatrix<true>, 1},
    {"camera_get_proj_mat", F_CameraGetMatrix<false>, 1},
    {"camera_get_update_script", F_CameraGetScript<Script::Update>, 1},
    {"camera_get_begin_script", F_CameraGetScript<Script::Begin>, 1},
    {"camera_get_end_script", F_CameraGetScript<Script::End>, 1},
    {"camera_get_view_x", F_CameraGetField<0>, 1},
    {"camera_get_view_y", F_CameraGetField<1>, 1},
    {"camera_get_view_width", F_CameraGetField<2>, 1},
    {"camera_get_view_height", F_CameraGetField<3>, 1},
    {"camera_get_view_speed_x", F_CameraGetField<4>, 1},
    {"camera_get_view_speed_y", F_CameraGetField<5>, 1},
    {"camera_get_view_border_x", F_CameraGetField<6>, 1},
    {"camera_get_view_border_y", F_CameraGetField<7>, 1},
    {"camera_get_view_angle", F_CameraGetField<8>, 1},
    {"camera_get_view_target", F_CameraGetViewTarget, 1},
    {"view_get_camera", F_ViewGet<BuiltIn_GetViewCamera>, 1},
    {"view_get_visible", F_ViewGet<BuiltIn_GetViewField<uint8_t, &RoomView::visible>>, 1},
    {"view_get_xport", F_ViewGet<BuiltIn_GetViewField<int32_t, &RoomView::xport>>, 1},
    {"view_get_yport", F_ViewGet<BuiltIn_GetViewField<int32_t, &RoomView::yport>>, 1},
    {"view_get_wport", F_ViewGet<BuiltIn_GetViewField<int32_t, &RoomView::wport>>, 1},
    {"view_get_hport", F_ViewGet<BuiltIn_GetViewField<int32_t, &RoomView::hport>>, 1},
    {"view_get_surface_id", F_ViewGet<BuiltIn_GetViewField<int32_t, &RoomView::surfaceId>>, 1},
    {"view_set_camera", F_ViewSet<BuiltIn_SetViewField<int32_t, &RoomView::cameraId, RoomStore::Rounded>>, 2},
    {"view_set_visible", F_ViewSet<BuiltIn_SetViewField<uint8_t, &RoomView::visible, RoomStore::RuleH>>, 2},
    {"view_set_xport", F_ViewSet<BuiltIn_SetViewField<int32_t, &RoomView::xport, RoomStore::Rounded>>, 2},
    {"view_set_yport", F_ViewSet<BuiltIn_SetViewField<int32_t, &RoomView::yport, RoomStore::Rounded>>, 2},
    {"view_set_wport", F_ViewSet<BuiltIn_SetViewField<int32_t, &RoomView::wport, RoomStore::Rounded>>, 2},
    {"view_set_hport", F_ViewSet<BuiltIn_SetViewField<int32_t, &RoomView::hport, RoomStore::Rounded>>, 2},
    {"view_set_surface_id", F_ViewSet<BuiltIn_SetViewField<int32_t, &RoomView::surfaceId, RoomStore::Rounded>>, 2},
};
} // namespace

bool BuiltIn_GetViewCamera(ZqObjectBase* self, int32_t arrayIndex, RValue* out)
{
    // Without a current room the answer is 0 and the view index is not looked at.
    if (Run_CurrentRoom == nullptr)
        return BuiltIn_OutReal(out, 0.0);
    return BuiltIn_GetViewField<int32_t, &RoomView::cameraId>(self, arrayIndex, out);
}

void Camera_RegisterBuiltins()
{
    // The count comes from the array itself, so a row added to the table is registered with no
    // other change.
    Function_AddRows(kCameraBuiltins, static_cast<int32_t>(sizeof kCameraBuiltins / sizeof kCameraBuiltins[0]), 1);
}
