// A weak reference: reads its target through the member "ref" while the
// target lives, and undefined once the target has been freed.
#pragma once

#include "runtime/code/ZqObjectBase.h"

class CWeakRef : public ZqObjectBase
{
public:
    CWeakRef();

    // Drops this reference from the old target's list; the caller registers
    // it with the new target (ZqObjectBase::AddWeakRef).
    void SetTarget(ZqObjectBase* object);
    void Free(bool flag) override;
    void DetachWeakRefs() override;

    // Getter of "ref".
    static void GetRef(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

    ZqObjectBase* m_pTarget = nullptr;
};
