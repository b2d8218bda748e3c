// Alarms and the path and timeline fields of an instance. The path and
// timeline record is made by the first setter that writes it.
#pragma once

#include <cstdint>

class CInstance;

// -1 for an index outside 0-11.
int32_t Instance_GetAlarm(const CInstance* instance, int32_t index);
// Ignores an index outside 0-11.
void Instance_SetAlarm(CInstance* instance, int32_t index, int32_t value);

void Instance_SetPathIndex(CInstance* instance, int32_t path);
// Path positions are clamped to 0-1.
void Instance_SetPathPosition(CInstance* instance, float position);
void Instance_SetPathPositionPrevious(CInstance* instance, float position);
void Instance_SetPathSpeed(CInstance* instance, float speed);
void Instance_SetPathScale(CInstance* instance, float scale);
void Instance_SetPathOrientation(CInstance* instance, float orientation);
void Instance_SetPathEndAction(CInstance* instance, int32_t action);
void Instance_SetPathXStart(CInstance* instance, float x);
void Instance_SetPathYStart(CInstance* instance, float y);
void Instance_SetTimelineIndex(CInstance* instance, int32_t timeline);
void Instance_SetTimelinePositionPrevious(CInstance* instance, float position);
void Instance_SetTimelinePosition(CInstance* instance, float position);
void Instance_SetTimelineSpeed(CInstance* instance, float speed);
