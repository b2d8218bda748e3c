// The base of the collector's proxies: an engine object that holds script
// objects keeps a proxy in the root container while it holds them, and the
// proxy's mark reaches what its owner holds. A proxy let go of leaves the
// root container and the collector reclaims it.
#pragma once

#include "runtime/code/ZqObjectBase.h"

class GCRootProxy : public ZqObjectBase
{
public:
    GCRootProxy();

    void Free(bool flag) override;

protected:
    void LeaveRoots();
};
