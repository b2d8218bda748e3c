/*
 * Bridges script calls to the motion planners and the grid table. The functions read their
 * arguments by position, look up the path, grid or calling instance these name, and pass the rest
 * to an Instance_MP planner or a CGrid. Template parameters, fixed in the table at the end, choose
 * between the checkall and object forms and between freeing and blocking cells. Scripts hold a
 * grid only as an index, so the functions that work on an existing grid look it up anew on each
 * call.
 */
#include "world/motion/Builtins_MotionPlanning.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/motion/Motion_Grid.h"
#include "world/motion/Motion_Planning.h"
#include "world/objects/Run_CommandQuery.h"
#include "world/paths/Path_Main.h"

#include <cstdint>
#include <iterator>

namespace {

// An instance with any one of these bits set is passed over when instances are added to a grid.
constexpr uint32_t kNotLive = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// Truth values go back to scripts as the reals 1 and 0.
void ResultBool(RValue& result, bool value)
{
    RValue_FromReal(&result, value ? 1.0 : 0.0);
}

// The path argument of the path forms; a missing one is reported.
CPath* PathArgument(RValue* args, int i)
{
    CPath* path = Path_Data(Arg_GetInt32(args, i));
    // The caller still gets null after the report and has to stop there itself.
    if (path == nullptr)
        ReportError("Trying to assign to a non-existing path.");
    return path;
}

// x, y, stepsize, then checkall (filter -3) or an object filter.
template <bool (*Step)(CInstance*, float, float, float, int32_t, bool), bool ByObject>
void F_PlanStep(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    CInstance* instance = Builtin_SelfInstance(self);
    if (instance == nullptr)
        return;
    // The fourth argument has two readings. In the object form it is the filter, and the short
    // circuit below makes checkAll true without reading it as a bool. Planner::Free looks at
    // checkAll only when the filter is INSTANCE_ID_ALL, so an object call given that filter tests
    // like checkall = true.
    const int32_t filter = ByObject ? Arg_GetInt32(args, 3) : INSTANCE_ID_ALL;
    const bool checkAll = ByObject || Arg_GetBool(args, 3);
    ResultBool(result, Step(instance, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), filter,
                            checkAll));
}

// path, xgoal, ygoal, stepsize, then checkall or an object filter.
template <bool ByObject>
void F_LinearPath(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    CPath* path = PathArgument(args, 0);
    // Self is looked up only once the path is known, so the single null test below covers both. On
    // that early return the result is left as it came in.
    CInstance* instance = path != nullptr ? Builtin_SelfInstance(self) : nullptr;
    if (instance == nullptr)
        return;
    const int32_t filter = ByObject ? Arg_GetInt32(args, 4) : INSTANCE_ID_ALL;
    const bool checkAll = ByObject || Arg_GetBool(args, 4);
    // A step size that is not above 0 gives 0 before the path is touched; otherwise the planner
    // clears the path first, so a failed route still replaces the old points.
    ResultBool(result, Instance_MPLinearPath(instance, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                             Arg_GetFloat(args, 3), filter, checkAll));
}

// path, xgoal, ygoal, stepsize, factor, then checkall or an object filter.
template <bool ByObject>
void F_PotentialPath(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    CPath* path = PathArgument(args, 0);
    CInstance* instance = path != nullptr ? Builtin_SelfInstance(self) : nullptr;
    if (instance == nullptr)
        return;
    // The factor takes position 4 here, which moves the last argument to 5.
    const int32_t filter = ByObject ? Arg_GetInt32(args, 5) : INSTANCE_ID_ALL;
    const bool checkAll = ByObject || Arg_GetBool(args, 5);
    // The factor limits the route's length to that many times the straight distance to the goal:
    // factor 2 over 300 pixels gives up beyond 600. A factor below 1 gives 0 with the path
    // untouched.
    ResultBool(result, Instance_MPPotentialPath(instance, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                                Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), filter, checkAll));
}

// The settings are one shared set, so a call affects the potential steps and paths of all
// instances. The three numbers are raised to 1 when smaller.
void F_PotentialSettings(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    MP_SetPotentialSettings(Arg_GetReal(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetBool(args, 3));
}

// A grid whose cells number no more than a 32-bit count holds; a count or
// cell size of 0 or less would leave the search dividing by it.
void F_GridCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Set first so that each rejection below returns -1, an index that MPGrid_Get answers with
    // null.
    RValue_FromReal(&result, -1.0);
    static const char* const kSizes[] = {"hcells", "vcells", "cellwidth", "cellheight"};
    int32_t sizes[4];
    for (int i = 0; i < 4; ++i) {
        // The sizes are arguments 2 to 5, in the order of kSizes; left and top come before them
        // and may be negative.
        sizes[i] = Arg_GetInt32(args, 2 + i);
        if (sizes[i] <= 0) {
            ReportError("mp_grid_create() - %s must be above 0, not %d", kSizes[i], sizes[i]);
            return;
        }
    }
    // Multiplied in 64 bits because the product itself may overflow: 65536 x 65536 would wrap to 0
    // in 32 bits and pass. 46340 x 46340 is accepted, 46341 x 46341 is not.
    if (int64_t{sizes[0]} * sizes[1] >= INT32_MAX) {
        ReportError("mp_grid_create() - hcells * vcells is too large (%d x %d)", sizes[0], sizes[1]);
        return;
    }
    RValue_FromReal(&result, MPGrid_Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), sizes[0], sizes[1],
                                           sizes[2], sizes[3]));
}

void F_GridDestroy(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    MPGrid_Destroy(Arg_GetInt32(args, 0));
}

void F_GridClearAll(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0)))
        grid->ClearAll();
}

// id, h, v: the cell takes the value when it lies in the grid.
template <int32_t Value>
void F_GridSetCell(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0));
    const int32_t h = Arg_GetInt32(args, 1);
    const int32_t v = Arg_GetInt32(args, 2);
    // Cell does no range check of its own. In a grid of 10 vcells, (0, 10) would land on index 10,
    // which is cell (1, 0).
    if (grid != nullptr && grid->Contains(h, v))
        grid->Cell(h, v) = Value;
}

void F_GridGetCell(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0));
    const int32_t h = Arg_GetInt32(args, 1);
    const int32_t v = Arg_GetInt32(args, 2);
    // A missing grid and a place outside it both read as -1, the same value as a blocked cell.
    RValue_FromReal(&result, grid != nullptr && grid->Contains(h, v) ? grid->Cell(h, v) : -1);
}

// id, x1, y1, x2, y2: every cell the rectangle touches takes the value.
template <int32_t Value>
void F_GridFillRectangle(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The corners may come in any order and reach past the grid; FillRectangle sorts and clips
    // them.
    if (CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0)))
        grid->FillRectangle(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                            Arg_GetInt32(args, 4), Value);
}

void F_GridAddInstances(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0));
    if (grid == nullptr)
        return;
    const bool precise = Arg_GetBool(args, 2);
    InstanceIterator it;
    for (it.Begin(Arg_GetInt32(args, 1), self, other, false); ZqObjectBase* o = it.Current(); it.Next()) {
        // The iterator hands out plain objects, so the kind must be checked before the cast below.
        if (!Collision_IsInstance(o))
            continue;
        auto* instance = static_cast<CInstance*>(o);
        if ((instance->m_instanceFlags & kNotLive) == 0)
            grid->AddInstance(instance, precise);
    }
}

void F_GridPath(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // A missing grid returns this 0 silently, while a missing path is also reported.
    RValue_FromReal(&result, 0.0);
    CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0));
    if (grid == nullptr)
        return;
    CPath* path = PathArgument(args, 1);
    if (path == nullptr)
        return;
    // When no route exists the result is 0 and the path keeps its old points.
    ResultBool(result, grid->ComputePath(path, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                                         Arg_GetInt32(args, 5), Arg_GetBool(args, 6)));
}

void F_GridDraw(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (const CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0)))
        grid->Draw();
}

// source grid, destination ds_grid of the same size. Its registered count
// is 1: a call with one argument names no destination.
void F_GridToDsGrid(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    const CGrid* grid = MPGrid_Get(Arg_GetInt32(args, 0));
    CDS_Grid* destination = argc >= 2 ? g_DsGrids.Get(Arg_GetInt32(args, 1)) : nullptr;
    if (grid == nullptr || destination == nullptr) {
        ReportError("Invalid source or destination grid");
        return;
    }
    // The loops below take their bounds from the source alone, so the destination must match it
    // exactly.
    if (destination->m_width != grid->m_hcells || destination->m_height != grid->m_vcells) {
        ReportError("Error, grid sizes do not match (mp_grid_to_ds_grid) ");
        return;
    }
    RValue number{};
    for (int32_t h = 0; h < grid->m_hcells; ++h) {
        for (int32_t v = 0; v < grid->m_vcells; ++v) {
            // Free cells arrive as 0 and blocked ones as -1; ComputePath wipes its distances
            // before it returns, so none show up here.
            RValue_FromReal(&number, grid->Cell(h, v));
            destination->Store(h, v, &number);
        }
    }
}

} // namespace

// Rows hold the script name, the function and the registered argument count. Both forms of a step
// or path share a count, since checkall and the object filter occupy the same position.
const GameFunctionRow g_MotionPlanningBuiltins[] = {
    {"mp_linear_step", F_PlanStep<Instance_MPLinearStep, false>, 4},
    {"mp_linear_path", F_LinearPath<false>, 5},
    {"mp_linear_step_object", F_PlanStep<Instance_MPLinearStep, true>, 4},
    {"mp_linear_path_object", F_LinearPath<true>, 5},
    {"mp_potential_settings", F_PotentialSettings, 4},
    {"mp_potential_step", F_PlanStep<Instance_MPPotentialStep, false>, 4},
    {"mp_potential_path", F_PotentialPath<false>, 6},
    {"mp_potential_step_object", F_PlanStep<Instance_MPPotentialStep, true>, 4},
    {"mp_potential_path_object", F_PotentialPath<true>, 6},
    {"mp_grid_create", F_GridCreate, 6},
    {"mp_grid_destroy", F_GridDestroy, 1},
    {"mp_grid_clear_all", F_GridClearAll, 1},
    {"mp_grid_clear_cell", F_GridSetCell<kGridCellFree>, 3},
    {"mp_grid_clear_rectangle", F_GridFillRectangle<kGridCellFree>, 5},
    {"mp_grid_add_cell", F_GridSetCell<kGridCellBlocked>, 3},
    {"mp_grid_get_cell", F_GridGetCell, 3},
    {"mp_grid_add_rectangle", F_GridFillRectangle<kGridCellBlocked>, 5},
    {"mp_grid_add_instances", F_GridAddInstances, 3},
    {"mp_grid_path", F_GridPath, 7},
    {"mp_grid_draw", F_GridDraw, 1},
    {"mp_grid_to_ds_grid", F_GridToDsGrid, 1},
};
// Taken from the array itself, so adding a row needs no second edit.
const int32_t g_MotionPlanningBuiltinCount = static_cast<int32_t>(std::size(g_MotionPlanningBuiltins));
