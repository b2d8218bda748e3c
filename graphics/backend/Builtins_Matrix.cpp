// Matrix builtins and the script matrix stack. Script matrices are arrays of
// 16 numbers, row-major for row vectors like the drawing matrices.
#include "graphics/backend/Builtins_3D.h"

#include "base/console/ReportError.h"
#include "graphics/backend/Matrices.h"
#include "graphics/drawing/ValueBuilders.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"

#include <cmath>
#include <iterator>

namespace
{
// Slot 0 is the base of the stack, so top runs from 0 to 50 and 50 pushes fit above the base.
constexpr int kStackSlots = 51;
constexpr float kDegToRad = 0.017453292f;

struct MatrixStack
{
    float slots[kStackSlots][16];
    // The index of the current slot, not a count: at 0 the base slot is the current one.
    int32_t top = 0;
};

MatrixStack g_MatrixStack;

#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)

// The array of argument i, or null when it is something else.
RefDynamicArrayOfRValue* ArrayArg(const RValue* a, int i)
{
    // The pointer is borrowed from the argument, so callers neither keep nor free it.
    return RValue_GetKind(&a[i]) == VALUE_ARRAY ? a[i].pArray : nullptr;
}

// The 16 numbers of a matrix array; false when it has fewer.
bool ReadMatrix(RefDynamicArrayOfRValue* array, float out[16])
{
    // Null is accepted here, which lets callers pass ArrayArg's result on. A longer array also
    // passes and its extra elements are ignored, so builtins that want exactly 16 compare the
    // length themselves.
    if (!array || array->Length() < 16)
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(RValue_ToReal(array->ElementAt(i)));
    return true;
}

// The test relies on the matrix types being consecutive values from MATRIX_VIEW to MATRIX_WORLD.
// It reports the error itself, so callers just return, and r is then left unwritten.
bool MatrixTypeValid(int32_t type)
{
    if (type >= MATRIX_VIEW && type <= MATRIX_WORLD)
        return true;
    ReportError("Illegal matrix type");
    return false;
}

BUILTIN(F_MatrixGet)
{
    (void)argc;
    const int32_t type = Arg_GetInt32(a, 0);
    if (!MatrixTypeValid(type))
        return;
    float m[16];
    Graphics::GetMatrix(type, m);
    Builtin_ResultReals(r, m, 16);
}

BUILTIN(F_MatrixSet)
{
    (void)r, (void)argc;
    const int32_t type = Arg_GetInt32(a, 0);
    if (!MatrixTypeValid(type))
        return;
    RefDynamicArrayOfRValue* array = ArrayArg(a, 1);
    if (!array)
        return ReportError("Illegal argument type, expecting matrix");
    // The elements are first converted into a local copy, so a rejected array never reaches
    // Graphics::SetMatrix.
    float m[16];
    if (array->Length() != 16 || !ReadMatrix(array, m))
        return ReportError("Illegal matrix");
    Graphics::SetMatrix(type, m);
}

BUILTIN(F_MatrixBuildIdentity)
{
    (void)argc, (void)a;
    float m[16];
    Matrix_Identity(m);
    Builtin_ResultReals(r, m, 16);
}

// Rotations about x, y and z (degrees, turning the other way round), then
// the scales per column and the translation in the last row.
void BuildTransform(float out[16], const float position[3], const float rotation[3], const float scale[3])
{
    // The angles are negated before the sine and cosine, which gives the reversed turning
    // direction. For a z rotation of 90 degrees, sc is -1 and cc is 0.
    const float sa = std::sin(-rotation[0] * kDegToRad), ca = std::cos(-rotation[0] * kDegToRad);
    const float sb = std::sin(-rotation[1] * kDegToRad), cb = std::cos(-rotation[1] * kDegToRad);
    const float sc = std::sin(-rotation[2] * kDegToRad), cc = std::cos(-rotation[2] * kDegToRad);
    // f and g are the two products of the x and z terms that the first and third rows share.
    const float f = sc * sa, g = -sa * cc;
    // For a row vector the product turns about y first, then x, then z, and scales last, so the
    // scales act on the output axes. With a z rotation of 90 and scales (2, 3, 1), the first row
    // is (0, -3, 0): the x axis ends up on negative y with the y scale.
    const float m[16] = {(cc * cb - f * sb) * scale[0], (sc * cb - g * sb) * scale[1], -sb * ca * scale[2], 0,
                         -sc * ca * scale[0],            cc * ca * scale[1],            sa * scale[2],       0,
                         (f * cb + cc * sb) * scale[0], (g * cb + sc * sb) * scale[1], cb * ca * scale[2],  0,
                         position[0],                   position[1],                   position[2],         1};
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
}

// Three floats of the arguments from first.
void Vec3(const RValue* a, int first, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = Arg_GetFloat(a, first + i);
}

BUILTIN(F_MatrixBuild)
{
    // The nine arguments are three triples in the order position, rotation, scale, which Vec3
    // reads from 0, 3 and 6.
    if (argc != 9)
        return ReportError("Illegal argument count or type");
    float position[3], rotation[3], scale[3], m[16];
    Vec3(a, 0, position), Vec3(a, 3, rotation), Vec3(a, 6, scale);
    BuildTransform(m, position, rotation, scale);
    Builtin_ResultReals(r, m, 16);
}

BUILTIN(F_MatrixBuildLookAt)
{
    (void)argc;
    float from[3], to[3], up[3], m[16];
    Vec3(a, 0, from), Vec3(a, 3, to), Vec3(a, 6, up);
    Matrix_BuildLookAt(m, from, to, up);
    Builtin_ResultReals(r, m, 16);
}

// The matrix builder is a template argument, so builders taking four plain floats share the
// reading and the result step. The field-of-view form converts its angle first and therefore does
// not go through here.
template <void (*Build)(float[16], float, float, float, float)>
void ResultProjection(RValue& r, const RValue* a)
{
    float m[16];
    Build(m, Arg_GetFloat(a, 0), Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), Arg_GetFloat(a, 3));
    Builtin_ResultReals(r, m, 16);
}

BUILTIN(F_MatrixBuildOrtho)
{
    (void)argc;
    ResultProjection<Matrix_BuildOrtho>(r, a);
}

BUILTIN(F_MatrixBuildPerspective)
{
    (void)argc;
    // Zero is refused before the matrix is built, since a perspective projection divides by its
    // width and height.
    if (Arg_GetFloat(a, 0) == 0.0f || Arg_GetFloat(a, 1) == 0.0f)
        return ReportError("matrix_build_projection_perspective() - can't have width or height of zero");
    ResultProjection<Matrix_BuildPerspective>(r, a);
}

BUILTIN(F_MatrixBuildPerspectiveFov)
{
    (void)argc;
    // These two are read early because both are tested for zero. The angle comes from the script
    // in degrees and is converted to radians in the call below.
    const float fov = Arg_GetFloat(a, 0), aspect = Arg_GetFloat(a, 1);
    if (fov == 0.0f || aspect == 0.0f)
        return ReportError("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    float m[16];
    Matrix_BuildPerspectiveFov(m, fov * kDegToRad, aspect, Arg_GetFloat(a, 2), Arg_GetFloat(a, 3));
    Builtin_ResultReals(r, m, 16);
}

BUILTIN(F_MatrixMultiply)
{
    if (argc != 2)
        return ReportError("Illegal argument count expected 2 got %d", argc);
    RefDynamicArrayOfRValue* first = ArrayArg(a, 0);
    RefDynamicArrayOfRValue* second = ArrayArg(a, 1);
    if (!first || !second)
        return ReportError("Illegal argument type expected array");
    // The result has its own storage, so neither input is overwritten while the product is being
    // formed.
    float m1[16], m2[16], m[16];
    // The lengths are tested for exactly 16 because ReadMatrix would let a longer array through.
    if (first->Length() != 16 || second->Length() != 16 || !ReadMatrix(first, m1) || !ReadMatrix(second, m2))
        return ReportError("Illegal matrix expected array with 16 elements");
    Matrix_Multiply(m, m1, m2);
    Builtin_ResultReals(r, m, 16);
}

BUILTIN(F_MatrixTransformVertex)
{
    // With fewer than four arguments the array is not looked at, and both cases end in the same
    // error.
    RefDynamicArrayOfRValue* array = argc >= 4 ? ArrayArg(a, 0) : nullptr;
    if (!array)
        return ReportError("Illegal argument type");
    float m[16];
    if (!ReadMatrix(array, m))
        return ReportError("Illegal matrix expected array with 16 elements");
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), z = Arg_GetFloat(a, 3);
    // Four arguments are the matrix and x, y, z, giving a point with w of 1 and a result of three
    // numbers. With a w argument the result has four.
    const bool withW = argc != 4;
    const float w = withW ? Arg_GetFloat(a, 4) : 1.0f;
    float out[4];
    // This is row vector times matrix: output c sums column c, and the last row adds the
    // translation scaled by w. An identity matrix with (10, 0, 0) in its last row takes the point
    // (1, 2, 3) to (11, 2, 3). With w of 0 the translation drops out.
    for (int c = 0; c < 4; ++c)
        out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + w * m[12 + c];
    Builtin_ResultReals(r, out, withW ? 4 : 3);
}

void CopyMatrix(float to[16], const float from[16])
{
    for (int i = 0; i < 16; ++i)
        to[i] = from[i];
}

BUILTIN(F_MatrixStackPush)
{
    (void)r;
    MatrixStack& s = g_MatrixStack;
    // The last usable index is 50, so a push at that depth is refused before top moves.
    if (s.top >= kStackSlots - 1)
        return ReportError("matrix_stack_push() - stack is full");
    s.top += 1;
    float* slot = s.slots[s.top];
    const float* below = s.slots[s.top - 1];
    // Without an argument the current matrix is duplicated, so a later stack set or pop leaves the
    // one below unchanged.
    if (argc == 0)
        return CopyMatrix(slot, below);
    RefDynamicArrayOfRValue* array = ArrayArg(a, 0);
    if (!array)
        return ReportError("matrix_stack_push() - argument must be matrix");
    float m[16];
    if (array->Length() != 16 || !ReadMatrix(array, m))
        return ReportError("matrix_stack_push() - matrix not valid");
    // The new matrix is combined with the one below it, so each slot holds the accumulated
    // transform and a pop needs no inverse.
    Matrix_Multiply(slot, m, below);
}

BUILTIN(F_MatrixStackPop)
{
    (void)r, (void)argc, (void)a;
    // Popping at the base would make top -1, an invalid index for slots. The clear puts it back to
    // 0 and also resets the base to identity, whatever had been set there.
    if (--g_MatrixStack.top < 0)
        MatrixStack_Clear();
}

BUILTIN(F_MatrixStackSet)
{
    (void)r;
    RefDynamicArrayOfRValue* array = argc == 1 ? ArrayArg(a, 0) : nullptr;
    if (!array)
        return ReportError("matrix_stack_set() - expects matrix");
    float m[16];
    if (array->Length() != 16 || !ReadMatrix(array, m))
        return ReportError("matrix_stack_set() - Illegal matrix");
    // This replaces the current slot outright, without combining it with the slot below as a push
    // does.
    CopyMatrix(g_MatrixStack.slots[g_MatrixStack.top], m);
}

BUILTIN(F_MatrixStackClear)
{
    (void)r, (void)argc, (void)a;
    MatrixStack_Clear();
}

BUILTIN(F_MatrixStackTop)
{
    (void)argc, (void)a;
    Builtin_ResultReals(r, g_MatrixStack.slots[g_MatrixStack.top], 16);
}

BUILTIN(F_MatrixStackIsEmpty)
{
    (void)argc, (void)a;
    // Empty means that top is at the base slot. That slot may still hold a matrix other than
    // identity, since a stack set can write it.
    RValue_FromReal(&r, g_MatrixStack.top == 0 ? 1.0 : 0.0);
}

// clang-format off
const Builtin3DRow kMatrixRows[] = {
    {"matrix_get", F_MatrixGet, 1},
    {"matrix_set", F_MatrixSet, 2},
    {"matrix_build_identity", F_MatrixBuildIdentity, 0},
    {"matrix_build", F_MatrixBuild, 9},
    {"matrix_build_lookat", F_MatrixBuildLookAt, 9},
    {"matrix_build_projection_ortho", F_MatrixBuildOrtho, 4},
    {"matrix_build_projection_perspective", F_MatrixBuildPerspective, 4},
    {"matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4},
    {"matrix_multiply", F_MatrixMultiply, 2},
    {"matrix_transform_vertex", F_MatrixTransformVertex, 4},
};

const Builtin3DRow kMatrixStackRows[] = {
    {"matrix_stack_push", F_MatrixStackPush, 0},
    {"matrix_stack_pop", F_MatrixStackPop, 0},
    {"matrix_stack_set", F_MatrixStackSet, 1},
    {"matrix_stack_clear", F_MatrixStackClear, 0},
    {"matrix_stack_top", F_MatrixStackTop, 0},
    {"matrix_stack_is_empty", F_MatrixStackIsEmpty, 0},
};
// clang-format on
} // namespace

std::span<const Builtin3DRow> Builtins_MatrixTable()
{
    return kMatrixRows;
}

std::span<const Builtin3DRow> Builtins_MatrixStackTable()
{
    return kMatrixStackRows;
}

// Just the base slot is rewritten. Higher slots keep stale values, which is harmless because a
// successful push fills its slot before it is read.
void MatrixStack_Clear()
{
    g_MatrixStack.top = 0;
    Matrix_Identity(g_MatrixStack.slots[0]);
}

// Widens floats to doubles for the script array. At most 16 values are taken, the size of the
// local buffer, and n must not be negative because the count is cast to size_t.
void Builtin_ResultReals(RValue& result, const float* values, int n)
{
    double wide[16];
    const int count = n < 16 ? n : 16;
    for (int i = 0; i < count; ++i)
        wide[i] = values[i];
    RValue_CreateRealArray(&result, std::span<const double>(wide, static_cast<size_t>(count)));
}
