// Rounding and the elementary functions, in double precision.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

// One real argument, a real result.
extern const TSLBuiltinFunction F_Abs;
extern const TSLBuiltinFunction F_Round;
extern const TSLBuiltinFunction F_Floor;
extern const TSLBuiltinFunction F_Ceil;
extern const TSLBuiltinFunction F_Sign;
extern const TSLBuiltinFunction F_Frac;
extern const TSLBuiltinFunction F_Sqrt;
extern const TSLBuiltinFunction F_Sqr;
extern const TSLBuiltinFunction F_Exp;
extern const TSLBuiltinFunction F_Ln;
extern const TSLBuiltinFunction F_Log2;
extern const TSLBuiltinFunction F_Log10;
LIBRARY_BUILTIN(F_Power);
LIBRARY_BUILTIN(F_Logn);
LIBRARY_BUILTIN(F_Clamp);
LIBRARY_BUILTIN(F_Lerp);

double Math_Abs(double x);
// 1 above zero, 0 for either zero, -1 below zero and for NaN.
double Math_Sign(double x);
// To the nearest whole number, ties to even, through a signed 64-bit
// integer (so -0.5 gives +0); infinities and NaN unchanged.
double Math_Round(double x);
