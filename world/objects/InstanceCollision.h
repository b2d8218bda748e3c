// Collision tests of an instance against another instance, a point, a
// rectangle, a segment and an ellipse: the box first, then the turned box
// for rotated-rectangle or turned precise masks, then the precise mask when
// asked for.
#pragma once

class CInstance;

// Gone for tests: destroyed, or destroyed under rollback.
constexpr unsigned INSTANCE_GONE_FOR_TESTS = 0x100001;

// With refresh, out-of-date boxes are recomputed first.
bool Collision_Instance(CInstance* a, CInstance* b, bool refresh);
bool Instance_CollisionPoint(CInstance* instance, float x, float y, bool precise);
// Corners in any order.
bool Instance_CollisionRectangle(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
bool Instance_CollisionLine(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// The ellipse inscribed in the rectangle.
bool Instance_CollisionEllipse(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
