// Plane and space geometry. Single precision unless a builtin says
// otherwise: arguments are taken as floats, computed in float and only the
// result is widened, so the game's positions repeat exactly. The y axis
// points down: directions run counter-clockwise on screen.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_PointDistance);
LIBRARY_BUILTIN(F_PointDirection);
LIBRARY_BUILTIN(F_LengthdirX);
LIBRARY_BUILTIN(F_LengthdirY);
LIBRARY_BUILTIN(F_PointDistance3D);
// Double precision.
LIBRARY_BUILTIN(F_DotProduct);
LIBRARY_BUILTIN(F_DotProductNormalised);
// Double precision.
LIBRARY_BUILTIN(F_DotProduct3D);
LIBRARY_BUILTIN(F_DotProduct3DNormalised);
LIBRARY_BUILTIN(F_AngleDifference);

// len * cos(dir) and -(len * sin(dir)) with dir in degrees; a result just
// beyond a whole number in magnitude (by less than 1e-4) snaps to it.
float Math_LengthdirX(float len, float dir);
float Math_LengthdirY(float len, float dir);
// Degrees from (x1, y1) towards (x2, y2), in [0, 360].
float Math_PointDirection(float x1, float y1, float x2, float y2);
