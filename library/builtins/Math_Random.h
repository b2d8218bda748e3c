// The random-number builtins over the script generator, and the direct forms
// that translated game code calls. Each builtin's number and order of draws
// is part of its definition: seeded games repeat exactly.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <cstdint>

// Two draws (low word first) make a 63-bit value v; the result is v mod |n|
// carrying the sign of n. n = 0 gives v.
int64_t Random_Int64(int64_t n);

LIBRARY_BUILTIN(F_Random);
LIBRARY_BUILTIN(F_RandomRange);
LIBRARY_BUILTIN(F_IRandom);
LIBRARY_BUILTIN(F_IRandomRange);
LIBRARY_BUILTIN(F_Choose);
LIBRARY_BUILTIN(F_RandomSetSeed);
LIBRARY_BUILTIN(F_RandomGetSeed);
LIBRARY_BUILTIN(F_Randomise);

double Math_Random(double x);
double Math_RandomRange(double a, double b);
double Math_IRandom(int64_t n);
// A copy of one of the n values into result (the number 0 for none).
RValue& Math_Choose(RValue& result, int n, RValue* const* values);
