/*
 * Turns script calls about paths into calls on the path table and on CPath objects. Apart from
 * path_add, which takes no argument, each builtin finds its path by the index in argument 0.
 * Queries of a path's contents go through PathQuery, which gives a fixed value when there is no
 * path, and plain changes go through PathChange, which then does nothing. Duplicating, assigning,
 * appending, deleting and drawing report an error instead. The functions are local to this file,
 * so the two tables at the end, handed out as spans, are the way to reach them.
 */
#include "world/builtins/Builtins_Paths.h"

#include "base/console/ReportError.h"
#include "graphics/drawing/ResourceResults.h"
#include "runtime/code/ArgGetters.h"
#include "world/paths/Path_Class.h"
#include "world/paths/Path_Main.h"

namespace
{

// The lookup is made anew on each call and no pointer is kept between builtins, so a path deleted
// by one call is simply missing for the next. Null means that the index names no path, and callers
// must test for it.
CPath* PathArg(const RValue* a)
{
    return Path_Data(Arg_GetInt32(a, 0));
}

// A query of the path in argument 0; missing is the result without a path.
template <typename Query>
void PathQuery(RValue& r, const RValue* a, double missing, Query query)
{
    // The fallback is a double like the query's own result, so a script gets a number in either
    // case.
    Result_SetQuery(r, PathArg(a), missing, query);
}

// A change of the path in argument 0; nothing without a path.
template <typename Change>
void PathChange(const RValue* a, Change change)
{
    // The change runs at once, inside this call, so the lambdas may capture the arguments by value
    // or hold nothing without any question of lifetime.
    if (CPath* path = PathArg(a))
        change(*path);
}

void F_PathExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // A lookup without an error report, so a script can test an index before it calls a builtin
    // that does report.
    Result_SetBool(r, PathArg(a) != nullptr);
}

void F_PathGetName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The index goes to the table itself and not through PathArg, so the text for a missing path
    // is chosen by Path_Name.
    Result_SetText(r, Path_Name(Arg_GetInt32(a, 0)));
}

void F_PathGetLength(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // -1 marks a missing path, which a script can tell from the length 0.
    PathQuery(r, a, -1, [](const CPath& p) { return double(p.GetLength()); });
}

void F_PathGetKind(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathQuery(r, a, -1, [](const CPath& p) { return double(p.GetKind()); });
}

void F_PathGetClosed(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Missing gives 0 here and not -1: the result is a truth value, and a path that does not exist
    // counts as not closed.
    PathQuery(r, a, 0, [](const CPath& p) { return p.GetClosed() ? 1.0 : 0.0; });
}

void F_PathGetPrecision(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathQuery(r, a, -1, [](const CPath& p) { return double(p.GetPrecision()); });
}

void F_PathGetNumber(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathQuery(r, a, -1, [](const CPath& p) { return double(p.GetNumberOfPoints()); });
}

// Control point n of the path, one of its fields.
template <float PathPoint::*Field>
void F_PathGetPoint(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The point index is read first and captured, because the query receives nothing but the path.
    // The field is fixed at compile time, so path_get_point_x, path_get_point_y and
    // path_get_point_speed share this body and differ in the member pointer alone.
    const int32_t n = Arg_GetInt32(a, 1);
    PathQuery(r, a, -1, [n](const CPath& p) { return double(p.GetPoint(n).*Field); });
}

// The place at fraction t of the path, one of its fields.
template <float PathPoint::*Field>
void F_PathGetPosition(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Works as F_PathGetPoint does, but the argument is a float place along the path and not a
    // whole point index. Each of the three builtins works out the full position and keeps one
    // field, so reading x, y and speed takes three evaluations.
    const float t = Arg_GetFloat(a, 1);
    PathQuery(r, a, -1, [t](const CPath& p) { return double(p.GetPosition(t).*Field); });
}

void F_PathSetKind(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t kind = Arg_GetInt32(a, 1);
    // The setters give no result, so a script cannot learn from the call whether the path existed.
    PathChange(a, [kind](CPath& p) { p.SetKind(kind); });
}

void F_PathSetClosed(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const bool closed = Arg_GetBool(a, 1);
    PathChange(a, [closed](CPath& p) { p.SetClosed(closed); });
}

void F_PathSetPrecision(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t precision = Arg_GetInt32(a, 1);
    PathChange(a, [precision](CPath& p) { p.SetPrecision(precision); });
}

void F_PathAdd(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // The new path's index is the result, and scripts pass it as argument 0 to the other builtins.
    Result_SetReal(r, Path_Add());
}

void F_PathDuplicate(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t copy = Path_Duplicate(Arg_GetInt32(a, 0));
    // A negative index means that there was nothing to copy. Index 0 is a real path, so the test
    // must not be widened to zero.
    if (copy < 0)
    {
        ReportError("Trying to duplicate non-existing path.");
        Result_SetReal(r, 0);
        return;
    }
    Result_SetReal(r, copy);
}

void F_PathAssign(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The path table refuses assigning a path to itself with its own error.
    if (!Path_Assign(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1)))
        ReportError("Error assigning a path.");
}

void F_PathAppend(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The receiving path is checked before the appended one, so when both are missing just the
    // first error is reported. Both checks must come before Append, which is called through one
    // pointer and given the other.
    CPath* path = PathArg(a);
    if (path == nullptr)
    {
        ReportError("Appending to non-existing path.");
        return;
    }
    const CPath* other = Path_Data(Arg_GetInt32(a, 1));
    if (other == nullptr)
    {
        ReportError("Appending a non-existing path.");
        return;
    }
    path->Append(other);
}

void F_PathDelete(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The deletion itself tells whether the path existed, so no lookup is needed first. A script
    // gets 1 for a deleted path and 0, with an error, for a missing one.
    if (!Path_Delete(Arg_GetInt32(a, 0)))
    {
        ReportError("Trying to delete non-existing path.");
        Result_SetReal(r, 0);
        return;
    }
    Result_SetBool(r, true);
}

void F_PathAddPoint(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The path index takes argument 0, so the point's values start at 1. The lambda copies all
    // three, as the arguments are not handed on to it.
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), speed = Arg_GetFloat(a, 3);
    PathChange(a, [=](CPath& p) { p.AddPoint(x, y, speed); });
}

void F_PathInsertPoint(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The point index sits between the path and the coordinates, which moves x, y and speed one
    // place further than in path_add_point: 2, 3 and 4.
    const int32_t n = Arg_GetInt32(a, 1);
    const float x = Arg_GetFloat(a, 2), y = Arg_GetFloat(a, 3), speed = Arg_GetFloat(a, 4);
    PathChange(a, [=](CPath& p) { p.InsertPoint(n, x, y, speed); });
}

void F_PathChangePoint(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Same argument layout as path_insert_point; the two differ in the CPath method they call.
    const int32_t n = Arg_GetInt32(a, 1);
    const float x = Arg_GetFloat(a, 2), y = Arg_GetFloat(a, 3), speed = Arg_GetFloat(a, 4);
    PathChange(a, [=](CPath& p) { p.ChangePoint(n, x, y, speed); });
}

void F_PathDeletePoint(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t n = Arg_GetInt32(a, 1);
    PathChange(a, [n](CPath& p) { p.DeletePoint(n); });
}

void F_PathClearPoints(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathChange(a, [](CPath& p) { p.Clear(); });
}

void F_PathReverse(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathChange(a, [](CPath& p) { p.Reverse(); });
}

void F_PathMirror(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathChange(a, [](CPath& p) { p.Mirror(); });
}

void F_PathFlip(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    PathChange(a, [](CPath& p) { p.Flip(); });
}

void F_PathRotate(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The angle is passed on as the script gave it; no conversion of units takes place here.
    const float angle = Arg_GetFloat(a, 1);
    PathChange(a, [angle](CPath& p) { p.Rotate(angle); });
}

void F_PathRescale(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Separate factors for the two axes, so a script that wants to keep the proportions has to
    // pass the same number twice.
    const float xscale = Arg_GetFloat(a, 1), yscale = Arg_GetFloat(a, 2);
    PathChange(a, [=](CPath& p) { p.Scale(xscale, yscale); });
}

void F_PathShift(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const float dx = Arg_GetFloat(a, 1), dy = Arg_GetFloat(a, 2);
    PathChange(a, [=](CPath& p) { p.Shift(dx, dy); });
}

// Argument 3 true: the path where it was defined, else moved to (x, y).
void F_DrawPath(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    CPath* path = PathArg(a);
    if (path == nullptr)
    {
        ReportError("Trying to drawn non-existing path.");
        return;
    }
    // With the flag set, x and y are not read at all and zeros are passed in their place; the last
    // parameter tells Draw which of the two meanings applies.
    if (Arg_GetBool(a, 3))
        path->Draw(0, 0, true);
    else
        path->Draw(Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), false);
}

// The number in each row counts the path index too, so it must be one more than the highest
// argument index the function reads: path_insert_point reads 0 to 4 and has 5. A function that
// reads a further argument needs its row raised with it.
constexpr DrawingBuiltin kTable[] = {
    {"path_exists", F_PathExists, 1},
    {"path_get_name", F_PathGetName, 1},
    {"path_get_length", F_PathGetLength, 1},
    {"path_get_kind", F_PathGetKind, 1},
    {"path_get_closed", F_PathGetClosed, 1},
    {"path_get_precision", F_PathGetPrecision, 1},
    {"path_get_number", F_PathGetNumber, 1},
    {"path_get_point_x", F_PathGetPoint<&PathPoint::x>, 2},
    {"path_get_point_y", F_PathGetPoint<&PathPoint::y>, 2},
    {"path_get_point_speed", F_PathGetPoint<&PathPoint::speed>, 2},
    {"path_get_x", F_PathGetPosition<&PathPoint::x>, 2},
    {"path_get_y", F_PathGetPosition<&PathPoint::y>, 2},
    {"path_get_speed", F_PathGetPosition<&PathPoint::speed>, 2},
    {"path_set_kind", F_PathSetKind, 2},
    {"path_set_closed", F_PathSetClosed, 2},
    {"path_set_precision", F_PathSetPrecision, 2},
    {"path_add", F_PathAdd, 0},
    {"path_duplicate", F_PathDuplicate, 1},
    {"path_assign", F_PathAssign, 2},
    {"path_append", F_PathAppend, 2},
    {"path_delete", F_PathDelete, 1},
    {"path_add_point", F_PathAddPoint, 4},
    {"path_insert_point", F_PathInsertPoint, 5},
    {"path_change_point", F_PathChangePoint, 5},
    {"path_delete_point", F_PathDeletePoint, 2},
    {"path_clear_points", F_PathClearPoints, 1},
    {"path_reverse", F_PathReverse, 1},
    {"path_mirror", F_PathMirror, 1},
    {"path_flip", F_PathFlip, 1},
    {"path_rotate", F_PathRotate, 2},
    {"path_rescale", F_PathRescale, 3},
    {"path_shift", F_PathShift, 3},
};

// Kept apart from kTable because another group registers it; a row put in the wrong table would be
// registered with the wrong group.
constexpr DrawingBuiltin kDrawTable[] = {
    {"draw_path", F_DrawPath, 4},
};

} // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run and
// the caller may keep it.
std::span<const DrawingBuiltin> Builtins_PathTable()
{
    return kTable;
}

std::span<const DrawingBuiltin> Builtins_PathDrawTable()
{
    return kDrawTable;
}
