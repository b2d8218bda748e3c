/*
 * Binds the names that scripts use to the C++ functions that carry them out, in five groups with
 * one function each. A group builds a local table of rows and hands it to Library_AddRows, which
 * passes it to Function_AddRows in table order. The groups share no state here, and none reads
 * what another has done. The builtins themselves are declared in the included headers, so a new
 * one needs its declaration there and a row in one of these tables.
 */
#include "library/builtins/Math_Registration.h"

#include "library/builtins/Array_Access.h"
#include "library/builtins/Array_Edit.h"
#include "library/builtins/Array_Functional.h"
#include "library/builtins/Array_Order.h"
#include "library/builtins/Array_Search.h"
#include "library/builtins/Array_Sets.h"
#include "library/builtins/Math_Aggregate.h"
#include "library/builtins/Math_Elementary.h"
#include "library/builtins/Math_Epsilon.h"
#include "library/builtins/Math_Geometry.h"
#include "library/builtins/Math_Random.h"
#include "library/builtins/Math_Trig.h"
#include "library/builtins/Builtins_Method.h"
#include "library/builtins/String_Access.h"
#include "library/builtins/String_Edit.h"
#include "library/builtins/String_Format.h"
#include "library/builtins/String_Join.h"
#include "library/builtins/String_Search.h"
#include "library/builtins/String_Trim.h"
#include "library/builtins/Type_Conversion.h"
#include "library/builtins/Type_Tests.h"
#include "library/builtins/Builtins_WeakRef.h"

// Covers type tests, methods and arrays. The last column is never checked at the call, so changing
// a count here neither restricts nor protects the function; whatever it needs from argc it has to
// test itself. The _ext, _pre and _post names lead to functions of their own, not to the one
// behind the plain name. Names are handed on exactly as spelled, mixed case included:
// array_length_2d, but array_get_2D.
void Math_RegisterKindsAndArrays()
{
    // The fields are filled by position: name, function, count. A count left out would become 0,
    // not kLibraryAnyArgumentCount, so it has to be written out in a new row.
    const LibraryBuiltinRow rows[] = {
        {"is_bool", F_IsBool, 1},
        {"is_real", F_IsReal, 1},
        {"is_numeric", F_IsNumeric, 1},
        {"is_string", F_IsString, 1},
        {"is_array", F_IsArray, 1},
        {"is_undefined", F_IsUndefined, 1},
        {"is_int32", F_IsInt32, 1},
        {"is_int64", F_IsInt64, 1},
        {"is_ptr", F_IsPtr, 1},
        {"is_struct", F_IsStruct, 1},
        {"is_callable", F_IsCallable, 1},
        {"zqAsm", F_ZqAsm, 1},
        {"method", F_Method, 2},
        {"method_get_index", F_MethodGetIndex, 1},
        {"method_get_self", F_MethodGetSelf, 1},
        {"method_call", F_MethodCall, kLibraryAnyArgumentCount},
        {"is_method", F_IsMethod, 1},
        {"is_nan", F_IsNan, 1},
        {"is_infinity", F_IsInfinity, 1},
        {"typeof", F_Typeof, 1},
        {"instanceof", F_Instanceof, 1},
        {"is_instanceof", F_IsInstanceof, 2},
        {"array_length", F_ArrayLength, 1},
        // Aliases share one function.
        {"array_length_1d", F_ArrayLength, 1},
        {"array_length_2d", F_ArrayLength2D, 2},
        {"array_height_2d", F_ArrayHeight2D, 1},
        {"array_get", F_ArrayGet, 2},
        {"array_set", F_ArraySet, 3},
        {"array_set_pre", F_ArraySetPre, 3},
        {"array_set_post", F_ArraySetPost, 3},
        {"array_get_2D", F_ArrayGet2D, 2},
        {"array_set_2D", F_ArraySet2D, 3},
        {"array_set_2D_pre", F_ArraySet2DPre, 3},
        {"array_set_2D_post", F_ArraySet2DPost, 3},
        {"array_equals", F_ArrayEquals, 2},
        {"array_create", F_ArrayCreate, kLibraryAnyArgumentCount},
        {"array_copy", F_ArrayCopy, 5},
        {"array_resize", F_ArrayResize, 2},
        {"array_push", F_ArrayPush, kLibraryAnyArgumentCount},
        {"array_pop", F_ArrayPop, 1},
        {"array_shift", F_ArrayShift, 1},
        {"array_insert", F_ArrayInsert, kLibraryAnyArgumentCount},
        {"array_delete", F_ArrayDelete, 3},
        {"array_sort", F_ArraySort, 2},
        {"array_shuffle", F_ArrayShuffle, kLibraryAnyArgumentCount},
        {"array_shuffle_ext", F_ArrayShuffleExt, kLibraryAnyArgumentCount},
        {"array_first", F_ArrayFirst, 1},
        {"array_last", F_ArrayLast, 1},
        {"array_create_ext", F_ArrayCreateExt, 2},
        {"array_find_index", F_ArrayFindIndex, kLibraryAnyArgumentCount},
        {"array_get_index", F_ArrayGetIndex, kLibraryAnyArgumentCount},
        {"array_contains", F_ArrayContains, kLibraryAnyArgumentCount},
        {"array_contains_ext", F_ArrayContainsExt, kLibraryAnyArgumentCount},
        {"array_any", F_ArrayAny, kLibraryAnyArgumentCount},
        {"array_all", F_ArrayAll, kLibraryAnyArgumentCount},
        {"array_foreach", F_ArrayForeach, kLibraryAnyArgumentCount},
        {"array_reduce", F_ArrayReduce, kLibraryAnyArgumentCount},
        {"array_filter", F_ArrayFilter, kLibraryAnyArgumentCount},
        {"array_filter_ext", F_ArrayFilterExt, kLibraryAnyArgumentCount},
        {"array_map", F_ArrayMap, kLibraryAnyArgumentCount},
        {"array_map_ext", F_ArrayMapExt, kLibraryAnyArgumentCount},
        {"array_copy_while", F_ArrayCopyWhile, kLibraryAnyArgumentCount},
        {"array_unique", F_ArrayUnique, kLibraryAnyArgumentCount},
        {"array_unique_ext", F_ArrayUniqueExt, kLibraryAnyArgumentCount},
        {"array_reverse", F_ArrayReverse, kLibraryAnyArgumentCount},
        {"array_reverse_ext", F_ArrayReverseExt, kLibraryAnyArgumentCount},
        {"array_concat", F_ArrayConcat, kLibraryAnyArgumentCount},
        {"array_union", F_ArrayUnion, kLibraryAnyArgumentCount},
        {"array_intersection", F_ArrayIntersection, kLibraryAnyArgumentCount},
        {"@@array_set_owner@@", F_ArraySetOwner, 1},
    };
    // The number of rows is deduced from the array type, so a new row needs no separate total. For
    // that, rows must stay a plain array: a pointer or a std::vector would not match the template.
    Library_AddRows(rows);
}

// Covers random numbers, elementary functions, trigonometry and aggregates. F_Abs to F_Log10 are
// constant pointers to instances of Math_UnaryBuiltin, while names such as F_Power are functions
// that convert to a pointer here; both fit the function field. The sqrt row, for instance, leads
// to the instance for Sqrt, which reads argument 0, calls Sqrt and stores the real result.
void Math_RegisterNumbers()
{
    // The any-count entries min, max, mean, median and choose read argc and give 0 when there are
    // no arguments. Fixed-count ones such as clamp ignore argc and read by position, so clamp
    // needs its three arguments present whatever this table says. The names randomize and
    // randomise share one function, so their rows should stay alike.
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

// Covers conversions and strings. Close names can lead to separate functions with different
// counts: string_pos takes 2 and string_pos_ext takes 3. The builtins declared through
// LIBRARY_BUILTIN have the same signature, so two functions swapped between rows would still
// compile; compare name and function by eye when editing.
void Math_RegisterConversionsAndStrings()
{
    const LibraryBuiltinRow rows[] = {
        {"real", F_Real, 1},
        {"bool", F_Bool, 1},
        {"string", F_String, kLibraryAnyArgumentCount},
        {"int64", F_Int64, 1},
        {"ptr", F_Ptr, 1},
        {"string_format", F_StringFormat, 3},
        {"chr", F_Chr, 1},
        {"ansi_char", F_AnsiChar, 1},
        {"ord", F_Ord, 1},
        {"string_length", F_StringLength, 1},
        {"string_pos", F_StringPos, 2},
        {"string_pos_ext", F_StringPosExt, 3},
        {"string_last_pos", F_StringLastPos, 2},
        {"string_last_pos_ext", F_StringLastPosExt, 3},
        {"string_copy", F_StringCopy, 3},
        {"string_char_at", F_StringCharAt, 2},
        {"string_ord_at", F_StringOrdAt, 2},
        {"string_byte_length", F_StringByteLength, 1},
        {"string_byte_at", F_StringByteAt, 2},
        {"string_set_byte_at", F_StringSetByteAt, 3},
        {"string_delete", F_StringDelete, 3},
        {"string_insert", F_StringInsert, 3},
        {"string_lower", F_StringLower, 1},
        {"string_upper", F_StringUpper, 1},
        {"string_repeat", F_StringRepeat, 2},
        {"string_letters", F_StringLetters, 1},
        {"string_digits", F_StringDigits, 1},
        {"string_lettersdigits", F_StringLettersDigits, 1},
        {"string_replace", F_StringReplace, 3},
        {"string_replace_all", F_StringReplaceAll, 3},
        {"string_count", F_StringCount, 2},
        {"string_hash_to_newline", F_StringHashToNewline, 1},
        {"string_ext", F_StringExt, 2},
        // The trims are registered with 1 and accept 2.
        {"string_trim_start", F_StringTrimStart, 1},
        {"string_trim_end", F_StringTrimEnd, 1},
        {"string_trim", F_StringTrim, 1},
        {"string_starts_with", F_StringStartsWith, 2},
        {"string_ends_with", F_StringEndsWith, 2},
        {"string_split", F_StringSplit, kLibraryAnyArgumentCount},
        {"string_split_ext", F_StringSplitExt, kLibraryAnyArgumentCount},
        {"string_join", F_StringJoin, kLibraryAnyArgumentCount},
        {"string_join_ext", F_StringJoinExt, kLibraryAnyArgumentCount},
        {"string_concat", F_StringConcat, kLibraryAnyArgumentCount},
        {"string_concat_ext", F_StringConcatExt, kLibraryAnyArgumentCount},
        {"string_foreach", F_StringForeach, kLibraryAnyArgumentCount},
    };
    // The table is a local array that ends with this function, while the name strings are literals
    // and last for the whole run.
    Library_AddRows(rows);
}

// Covers plane and space geometry, plus the two epsilon builtins, which act on the shared
// comparison tolerance and not on coordinates. Most counts follow the coordinates: two plane
// points or vectors take 2 + 2 = 4 arguments, two space ones 3 + 3 = 6, and the lengthdir pair
// takes a length and a direction. The normalised and normalized spellings name the same function,
// so a change to it reaches both.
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

// Covers weak references. Two entries are listed with one argument; weak_ref_any_alive is listed
// with any number, so its row says nothing about how many arguments it reads.
void Math_RegisterWeakRefs()
{
    const LibraryBuiltinRow rows[] = {
        {"weak_ref_create", F_WeakRefCreate, 1},
        {"weak_ref_alive", F_WeakRefAlive, 1},
        {"weak_ref_any_alive", F_WeakRefAnyAlive, kLibraryAnyArgumentCount},
    };
    Library_AddRows(rows);
}
