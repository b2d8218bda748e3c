// Trigonometry in radians and in degrees, in double precision. Degree forms
// multiply by pi before dividing by 180 (and by 180 before dividing by pi).
#pragma once

#include "library/builtins/LibraryBuiltin.h"

extern const TSLBuiltinFunction F_Sin;
extern const TSLBuiltinFunction F_Cos;
extern const TSLBuiltinFunction F_Tan;
extern const TSLBuiltinFunction F_Arccos;
extern const TSLBuiltinFunction F_Arctan;
extern const TSLBuiltinFunction F_Dsin;
extern const TSLBuiltinFunction F_Dcos;
extern const TSLBuiltinFunction F_Dtan;
extern const TSLBuiltinFunction F_Darcsin;
extern const TSLBuiltinFunction F_Darccos;
extern const TSLBuiltinFunction F_Darctan;
extern const TSLBuiltinFunction F_DegToRad;
extern const TSLBuiltinFunction F_RadToDeg;
// Takes its argument in single precision before the range test.
LIBRARY_BUILTIN(F_Arcsin);
LIBRARY_BUILTIN(F_Arctan2);
LIBRARY_BUILTIN(F_Darctan2);

double Math_DegToRad(double degrees);
