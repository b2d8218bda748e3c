// Shape queries: the first instance (or every instance, into a list) that
// an ellipse, segment, point or rectangle touches among those an object
// filter names, optionally leaving out the caller (notme).
#pragma once

#include <cstdint>

class CDS_List;
class CInstance;
class ZqObjectBase;

// With a list every hit is added and the result is null.
CInstance* Command_CollisionEllipse(ZqObjectBase* self, float x1, float y1, float x2, float y2, int32_t filter,
                                    bool precise, bool notme, CDS_List* list);
CInstance* Command_CollisionLine(ZqObjectBase* self, float x1, float y1, float x2, float y2, int32_t filter,
                                 bool precise, bool notme, CDS_List* list);
CInstance* Command_CollisionPoint(ZqObjectBase* self, float x, float y, int32_t filter, bool precise, bool notme,
                                  CDS_List* list);
CInstance* Command_CollisionRectangle(ZqObjectBase* self, float x1, float y1, float x2, float y2, int32_t filter,
                                      bool precise, bool notme, CDS_List* list);
// The point with precise masks, nobody left out.
CInstance* Command_InstancePosition(float x, float y, int32_t filter, CDS_List* list);
bool Command_PositionMeeting(float x, float y, int32_t filter);

// Whether the segment touches a tree box (left, top, right, bottom), taken
// as inclusive whole pixels (right and bottom widened by 1).
bool CollisionTree_SegmentTouchesBox(const float box[4], float x0, float y0, float x1, float y1);
