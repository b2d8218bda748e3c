// How the runtime reads the room's instance lists and the object records,
// which the layers above own. The table starts as if no room and no object
// existed (the member defaults) until the program's entry installs the real
// readers.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

class CInstance;
class CObject;
struct InstanceList;

using InstanceVisitor = void (*)(CInstance* instance, void* data);

// Installed by LayerHooks_Instances() (runner/layerhooks/LayerHooks_Instances.cpp).
struct InstanceWalk
{
    bool (*hasCurrentRoom)() = [] { return false; };
    // Heads of the current room's active and inactive lists, then each
    // instance's successor; null at the end and when no room is running.
    CInstance* (*activeHead)() = []() -> CInstance* { return nullptr; };
    CInstance* (*activeNext)(CInstance* instance) = [](CInstance*) -> CInstance* { return nullptr; };
    CInstance* (*inactiveHead)() = []() -> CInstance* { return nullptr; };
    CInstance* (*inactiveNext)(CInstance* instance) = [](CInstance*) -> CInstance* { return nullptr; };
    // The current room's instances in list order.
    void (*forEachInstance)(InstanceVisitor visit, void* data) = [](InstanceVisitor, void*) {};
    // Instances whose object changed this step.
    int32_t (*objectChangeCount)() = [] { return int32_t{0}; };
    CInstance* (*objectChangeAt)(int32_t position) = [](int32_t) -> CInstance* { return nullptr; };
    // The object's descendant-inclusive instance list.
    const InstanceList* (*objectInstances)(const CObject* object) = [](const CObject*) -> const InstanceList* {
        return nullptr;
    };
    // The object has the index or has it among its declared ancestors.
    bool (*objectIsA)(const CObject* object, int32_t index) = [](const CObject*, int32_t) { return false; };
    // The object or one reached along its parent links has the index.
    bool (*objectLineageHas)(const CObject* object, int32_t index) = [](const CObject*, int32_t) { return false; };
    // The name under the index, "<undefined>" for none.
    const char* (*objectName)(int32_t index) = [](int32_t) { return "<undefined>"; };
    // The object's own name; null when it has none.
    const char* (*objectRecordName)(const CObject* object) = [](const CObject*) -> const char* { return nullptr; };
    // Instances of the object take part in rollback.
    bool (*objectManaged)(const CObject* object) = [](const CObject*) { return false; };
};
