#include "animation/Builtins_Sequences.h"

#include "animation/timelines/Builtins_Timelines.h"

namespace
{
constexpr DrawingBuiltin kTable[] = {
    {"timeline_exists", F_TimelineExists, 1},
    {"timeline_get_name", F_TimelineGetName, 1},
    {"timeline_add", F_TimelineAdd, 0},
    {"timeline_delete", F_TimelineDelete, 1},
    {"timeline_moment_clear", F_TimelineMomentClear, 2},
    {"timeline_clear", F_TimelineClear, 1},
    {"timeline_moment_add", F_TimelineMomentAdd, 3},
    {"timeline_moment_add_script", F_TimelineMomentAddScript, 3},
    {"timeline_size", F_TimelineSize, 1},
    {"timeline_max_moment", F_TimelineMaxMoment, 1},
    {"sequence_length", Builtin_DoNothing, 2},
    {"sequence_fps", Builtin_DoNothing, 2},
    {"sequence_loopmode", Builtin_DoNothing, 2},
    {"sequence_name", Builtin_DoNothing, 2},
    {"sequence_get_length", Builtin_DoNothing, 1},
    {"sequence_get_fps", Builtin_DoNothing, 1},
    {"sequence_get_loopmode", Builtin_DoNothing, 1},
    {"sequence_get_name", Builtin_DoNothing, 1},
    {"sequence_get_tracks", Builtin_DoNothing, 1},
    {"sequence_track_get_name", Builtin_DoNothing, 1},
    {"sequence_track_get_type", Builtin_DoNothing, 1},
    {"sequence_track_get_animcurves", Builtin_DoNothing, 1},
    {"sequence_track_get_numkeyframes", Builtin_DoNothing, 1},
    {"sequence_track_get_keyframe", Builtin_DoNothing, 2},
    {"sequence_track_get_tracks", Builtin_DoNothing, 1},
    {"animcurve_get", Builtin_DoNothing, 1},
    {"animcurve_get_channel", Builtin_DoNothing, 2},
    {"animcurve_get_channel_index", Builtin_DoNothing, 2},
    {"animcurve_channel_evaluate", Builtin_DoNothing, 2},
    {"sequence_create", Builtin_DoNothing, 0},
    {"sequence_destroy", Builtin_DoNothing, 1},
    {"sequence_get", Builtin_DoNothing, 1},
    {"sequence_exists", Builtin_DoNothing, 1},
    {"animcurve_create", Builtin_DoNothing, 0},
    {"animcurve_destroy", Builtin_DoNothing, 1},
    {"animcurve_exists", Builtin_DoNothing, 1},
    {"animcurve_channel_new", Builtin_DoNothing, 0},
    {"animcurve_point_new", Builtin_DoNothing, 0},
    {"sequence_keyframe_new", Builtin_DoNothing, 1},
    {"sequence_keyframedata_new", Builtin_DoNothing, 1},
    {"sequence_track_new", Builtin_DoNothing, 1},
    {"sequence_get_objects", Builtin_DoNothing, 1},
    {"sequence_instance_override_object", Builtin_DoNothing, 3},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_SequenceTable()
{
    return kTable;
}
