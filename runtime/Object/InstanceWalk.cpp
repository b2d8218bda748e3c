/*
 * Holds the table through which the runtime reaches room instances and object records. Its
 * starting entries give empty answers, such as false, zero or null, so walks over the lists end at
 * once.
 */
#include "runtime/Object/InstanceWalk.h"

namespace {

constexpr InstanceWalk kFallback{
    .hasCurrentRoom = [] { return false; },
    .activeHead = []() -> CInstance* { return nullptr; },
    .activeNext = [](CInstance*) -> CInstance* { return nullptr; },
    .inactiveHead = []() -> CInstance* { return nullptr; },
    .inactiveNext = [](CInstance*) -> CInstance* { return nullptr; },
    .forEachInstance = [](InstanceVisitor, void*) {},
    .objectChangeCount = [] { return int32_t{0}; },
    .objectChangeAt = [](int32_t) -> CInstance* { return nullptr; },
    .objectInstances = [](const CObject*) -> const InstanceList* { return nullptr; },
    .objectIsA = [](const CObject*, int32_t) { return false; },
    .objectLineageHas = [](const CObject*, int32_t) { return false; },
    .objectName = [](int32_t) { return "<undefined>"; },
    .objectRecordName = [](const CObject*) -> const char* { return nullptr; },
    .objectManaged = [](const CObject*) { return false; },
};

} // namespace

// Initialised at compile time, so an install made by another file's static initialiser cannot be
// overwritten by this one's start value.
constinit InstanceWalk g_InstanceWalk = kFallback;

void InstanceWalk_Install(const InstanceWalk& walk)
{
    g_InstanceWalk = walk;
}

const InstanceWalk& InstanceWalk_Fallback()
{
    return kFallback;
}
