#include "world/Room/Runner_InternalInstances.h"

#include "runtime/Object/CInstance.h"
#include "world/Camera/CCameraManager.h"

// The layer instance does not exist yet; the camera scripts' instance does
// once a room has started.
int32_t Runner_InternalInstances(ZqObjectBase** out)
{
    CInstance* cameras = CameraManager().ScriptInstance();
    if (cameras == nullptr)
        return 0;
    out[0] = cameras;
    return 1;
}
