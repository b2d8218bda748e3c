// The maths module's builtins as the module's registration adds them: two
// runs of consecutive entries in the module's fixed order.
#pragma once

// random ... randomise, abs ... radtodeg, power, logn, min, max, mean,
// median, choose, clamp, lerp.
void Math_RegisterNumbers();
// point_distance ... dot products, math_set_epsilon, math_get_epsilon,
// angle_difference.
void Math_RegisterGeometry();
