// How the runtime reads the room's instance lists and the object records,
// which the layers above own. The table starts as if no room and no object
// existed; the runner installs the real readers before main().
#pragma once

#include <cstdint>

class CInstance;
class CObject;
struct InstanceList;

using InstanceVisitor = void (*)(CInstance* instance, void* data);

struct InstanceWalk
{
    bool (*hasCurrentRoom)();
    // Heads of the current room's active and inactive lists, then each
    // instance's successor; null at the end and when no room is running.
    CInstance* (*activeHead)();
    CInstance* (*activeNext)(CInstance* instance);
    CInstance* (*inactiveHead)();
    CInstance* (*inactiveNext)(CInstance* instance);
    // The current room's instances in list order.
    void (*forEachInstance)(InstanceVisitor visit, void* data);
    // Instances whose object changed this step.
    int32_t (*objectChangeCount)();
    CInstance* (*objectChangeAt)(int32_t position);
    // The object's descendant-inclusive instance list.
    const InstanceList* (*objectInstances)(const CObject* object);
    // The object has the index or has it among its declared ancestors.
    bool (*objectIsA)(const CObject* object, int32_t index);
    // The object or one reached along its parent links has the index.
    bool (*objectLineageHas)(const CObject* object, int32_t index);
    // The name under the index, "<undefined>" for none.
    const char* (*objectName)(int32_t index);
    // The object's own name; null when it has none.
    const char* (*objectRecordName)(const CObject* object);
    // Instances of the object take part in rollback.
    bool (*objectManaged)(const CObject* object);
};

// The installed table; read it, fill it only through InstanceWalk_Install.
extern InstanceWalk g_InstanceWalk;

void InstanceWalk_Install(const InstanceWalk& walk);
// The table of no room and no objects.
const InstanceWalk& InstanceWalk_Fallback();
