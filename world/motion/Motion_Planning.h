// Linear and potential motion planning. The step forms move the instance one
// step towards a goal; the path forms simulate the steps without moving it
// and write the route into a path. A place is free when nothing that the
// object filter names is there: with -3, any solid instance (or, with check
// all, any instance); with another filter, an instance of that filter.
#pragma once

#include <cstdint>

class CInstance;
class CPath;

// The potential planner's settings, each number at least 1.
struct MPPotentialSettings
{
    double maxRotation = 30.0; // degrees one step may turn
    double rotationStep = 10.0; // degrees by which the tried directions widen
    double ahead = 3.0;         // steps ahead a direction must be free
    bool onSpot = true;         // turn by the max rotation when nothing is free
};

const MPPotentialSettings& MP_PotentialSettings();
void MP_SetPotentialSettings(double maxRotation, double rotationStep, double ahead, bool onSpot);

// The direction in degrees from the first point to the second.
float MotionPlan_Direction(float x1, float y1, float x2, float y2);

// True when the goal was reached or lay within the step (even when that
// last step was blocked).
bool Instance_MPLinearStep(CInstance* self, float x, float y, float step, int32_t filter, bool checkAll);
// True when the route reaches the goal; the instance ends where it started.
bool Instance_MPLinearPath(CInstance* self, CPath* path, float x, float y, float step, int32_t filter, bool checkAll);
bool Instance_MPPotentialStep(CInstance* self, float x, float y, float step, int32_t filter, bool checkAll);
// False when the route grows longer than factor times the straight
// distance, or the instance stays put for more than 100 steps.
bool Instance_MPPotentialPath(CInstance* self, CPath* path, float x, float y, float step, float factor,
                              int32_t filter, bool checkAll);
