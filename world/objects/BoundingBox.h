// Bounding boxes of instances, recomputed on demand when marked out of date.
// The default mode covers [left, right) by [top, bottom); the inclusive mode
// (whole-pixel boxes from the game options) has whole-number edges with
// right and bottom the last pixel covered.
#pragma once

#include "world/objects/OrientedBox.h"

#include <cstdint>

class CInstance;

// Instance flag: the mask sprite has a per-pixel mask, or the box came from
// a skeleton.
constexpr uint32_t INSTANCE_PRECISE = 0x200;

// Recomputes the instance's box from its mask or sprite, scales and angle,
// and clears the out-of-date flag; with updateTree the collision tree
// entry follows.
void Compute_BoundingBox(CInstance* instance, bool updateTree);
// With a skeleton-animation state: the box around the skeleton's bounding
// polygons as posed now, marked up to date and precise; false (the box
// untouched) without a state or polygons. The tree entry is not updated.
bool Instance_SkeletonBox(CInstance* instance);
// Recomputes the box only when it is out of date.
void BoundingBox_Refresh(CInstance* instance);
// The mask rectangle turned with the instance, corners at (x - 0.5, y - 0.5).
OrientedBox Instance_GetOrientedBox(const CInstance* instance);
