// Turns an id argument into a sequence of instances: -1 self, -2 other,
// -3 every instance of the room's active list, -5 the global object, an
// object index (every instance of the object and its descendants, also
// those whose object or activation changed this step), or an instance id
// (100000 and above).
//
// Use: Begin, then Current until null, using each and calling Next. The
// iterator filters nothing by flags: callers skip destroyed and deactivated
// instances themselves.
#pragma once

#include "runtime/objects/InstanceIds.h"

#include <cstdint>

class CInstance;
class CObject;
class ZqObjectBase;
struct InstanceListNode;

struct InstanceIterator
{
    enum State : int32_t
    {
        STATE_ALL = -2,
        STATE_SINGLE = -1,
        STATE_DESCENDANTS = 0,
        STATE_OBJECT_CHANGES = 1,
        STATE_ACTIVATION_CHANGES = 2,
        STATE_INACTIVE = 3,
    };

    void Begin(int32_t id, ZqObjectBase* self, ZqObjectBase* other, bool includeInactive);
    // Null at the end. The global object and non-instance self or other come
    // back as they are.
    ZqObjectBase* Current();
    void Next();

    InstanceListNode* node = nullptr;
    CInstance* allWalk = nullptr;
    CInstance* inactiveWalk = nullptr;
    CObject* object = nullptr;
    ZqObjectBase* single = nullptr;
    int32_t id = 0;
    int32_t state = STATE_SINGLE;
    int32_t position = 0;
    bool includeInactive = false;

private:
    bool Matches(const CInstance* instance) const;
    ZqObjectBase* ScanObjectChanges();
    ZqObjectBase* ScanActivationChanges();
    ZqObjectBase* ScanInactive(bool fromHead);
};

