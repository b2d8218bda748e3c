#include "world/Room/Runner_InternalInstances.h"

// The layer and camera instances do not exist yet.
int32_t Runner_InternalInstances(ZqObjectBase** /*out*/) { return 0; }
