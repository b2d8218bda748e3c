/*
 * Binds the script names of the maths functions to their implementations in two batches, one for
 * numbers and one for geometry. Each batch is a table of name, function and argument count that is
 * passed whole to Library_AddRows. The functions themselves live in the included maths modules, so
 * a new one needs both its declaration there and a row here.
 */
#include "library/function/Math_Registration.h"

#include "library/function/Math_Aggregate.h"
#include "library/function/Math_Elementary.h"
#include "library/function/Math_Epsilon.h"
#include "library/function/Math_Geometry.h"
#include "library/function/Math_Random.h"
#include "library/function/Math_Trig.h"

// Alternative spellings are separate rows sharing one function, as with randomize and randomise.
// Functions that take a variable number of values, such as min or choose, carry
// kLibraryAnyArgumentCount instead of a fixed count. Row order is the registration order the
// header describes, so keep it when editing.
void Math_RegisterNumbers()
{
    const LibraryBuiltinRow rows[] = {
        {"random", F_Random, 1},
        {"random_range", F_RandomRange, 2},
        {"irandom", F_IRandom, 1},
        {"irandom_range", F_IRandomRange, 2},
        {"random_set_seed", F_RandomSetSeed, 1},
        {"random_get_seed", F_RandomGetSeed, 0},
        {"randomize", F_Randomise, 0},
        {"randomise", F_Randomise, 0},
        {"abs", F_Abs, 1},
        {"round", F_Round, 1},
        {"floor", F_Floor, 1},
        {"ceil", F_Ceil, 1},
        {"sign", F_Sign, 1},
        {"frac", F_Frac, 1},
        {"sqrt", F_Sqrt, 1},
        {"sqr", F_Sqr, 1},
        {"exp", F_Exp, 1},
        {"ln", F_Ln, 1},
        {"log2", F_Log2, 1},
        {"log10", F_Log10, 1},
        {"sin", F_Sin, 1},
        {"cos", F_Cos, 1},
        {"tan", F_Tan, 1},
        {"arcsin", F_Arcsin, 1},
        {"arccos", F_Arccos, 1},
        {"arctan", F_Arctan, 1},
        {"arctan2", F_Arctan2, 2},
        {"dsin", F_Dsin, 1},
        {"dcos", F_Dcos, 1},
        {"dtan", F_Dtan, 1},
        {"darcsin", F_Darcsin, 1},
        {"darccos", F_Darccos, 1},
        {"darctan", F_Darctan, 1},
        {"darctan2", F_Darctan2, 2},
        {"degtorad", F_DegToRad, 1},
        {"radtodeg", F_RadToDeg, 1},
        {"power", F_Power, 2},
        {"logn", F_Logn, 2},
        {"min", F_Min, kLibraryAnyArgumentCount},
        {"max", F_Max, kLibraryAnyArgumentCount},
        {"mean", F_Mean, kLibraryAnyArgumentCount},
        {"median", F_Median, kLibraryAnyArgumentCount},
        {"choose", F_Choose, kLibraryAnyArgumentCount},
        {"clamp", F_Clamp, 3},
        {"lerp", F_Lerp, 3},
    };
    Library_AddRows(rows);
}

// Two-dimensional functions on a pair of points or vectors take 4 arguments, and three-dimensional
// ones take 6. The epsilon accessors come from another module but are registered in this run,
// between the dot products and angle_difference.
void Math_RegisterGeometry()
{
    const LibraryBuiltinRow rows[] = {
        {"point_distance", F_PointDistance, 4},
        {"point_direction", F_PointDirection, 4},
        {"lengthdir_x", F_LengthdirX, 2},
        {"lengthdir_y", F_LengthdirY, 2},
        {"point_distance_3d", F_PointDistance3D, 6},
        {"dot_product", F_DotProduct, 4},
        {"dot_product_normalised", F_DotProductNormalised, 4},
        {"dot_product_normalized", F_DotProductNormalised, 4},
        {"dot_product_3d", F_DotProduct3D, 6},
        {"dot_product_3d_normalised", F_DotProduct3DNormalised, 6},
        {"dot_product_3d_normalized", F_DotProduct3DNormalised, 6},
        {"math_set_epsilon", F_MathSetEpsilon, 1},
        {"math_get_epsilon", F_MathGetEpsilon, 0},
        // Registered with 1 although it reads two arguments.
        {"angle_difference", F_AngleDifference, 1},
    };
    Library_AddRows(rows);
}
