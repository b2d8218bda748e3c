// The instance commands behind the creation, change, destruction, search
// and count builtins: they fix the order of the events an instance gets.
#pragma once

#include <cstdint>

class CInstance;
class ZqObjectBase;

// sequence: the struct a sequence made the instance for (or null);
// variables: a struct whose members become instance variables (or null).
CInstance* Command_InstanceCreateDepth(int32_t object, float x, float y, int32_t depth, ZqObjectBase* sequence,
                                       ZqObjectBase* variables);
CInstance* Command_InstanceCreateLayer(int32_t object, float x, float y, int32_t layerId, ZqObjectBase* sequence,
                                       ZqObjectBase* variables);
CInstance* Command_InstanceCreateLayerNamed(int32_t object, float x, float y, const char* layerName,
                                            ZqObjectBase* sequence, ZqObjectBase* variables);
void Command_InstanceChange(ZqObjectBase* instance, int32_t object, bool perform);
void Command_PositionChange(float x, float y, int32_t object, bool perform);
// Destroy and CleanUp once, then the instance waits for the room's removal.
void Command_InstanceDestroy(ZqObjectBase* instance);
void Command_PositionDestroy(float x, float y);
CInstance* Command_InstanceNearest(float x, float y, int32_t object);
CInstance* Command_InstanceFurthest(float x, float y, int32_t object);
int32_t Command_InstanceNumber(int32_t value);
void Instance_ApplyVariableStruct(CInstance* instance, ZqObjectBase* variables);
