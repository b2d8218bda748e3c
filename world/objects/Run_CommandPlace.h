// Placement tests: the calling instance put at a position and tested
// against the instances an object filter names (instance_place,
// place_empty, place_meeting) or against solid instances (place_free).
#pragma once

#include <cstdint>

class CDS_List;
class CInstance;
class ZqObjectBase;

// The first instance self would touch at (x, y); with a list every such
// instance is added to it (as pointer values) and the result is null.
CInstance* Command_InstancePlace(ZqObjectBase* self, float x, float y, int32_t filter, CDS_List* list);
bool Instance_PlaceEmpty(ZqObjectBase* self, float x, float y, int32_t filter);
bool Instance_PlaceFree(ZqObjectBase* self, float x, float y);
bool Instance_PlaceMeeting(ZqObjectBase* self, int32_t filter, float x, float y);
