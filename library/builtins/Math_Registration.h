// The maths module's builtins as the module's registration adds them: runs
// of consecutive entries, called in this order.
#pragma once

// is_bool ... is_instanceof, the array builtins, @@array_set_owner@@.
void Math_RegisterKindsAndArrays();

// random ... randomise, abs ... radtodeg, power, logn, min, max, mean,
// median, choose, clamp, lerp.
void Math_RegisterNumbers();
// real, bool, string, int64, ptr, then string_format ... string_foreach.
void Math_RegisterConversionsAndStrings();
// point_distance ... dot products, math_set_epsilon, math_get_epsilon,
// angle_difference.
void Math_RegisterGeometry();
// weak_ref_create, weak_ref_alive, weak_ref_any_alive.
void Math_RegisterWeakRefs();
