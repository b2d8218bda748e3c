#include "world/rooms/Runner_InternalInstances.h"

#include "graphics/camera/CCameraManager.h"
#include "runtime/objects/CInstance.h"
#include "world/rooms/Room_Draw.h"

// The layer scripts' instance exists once a layer script has run in this
// room; the camera scripts' instance once a room has started.
int32_t Runner_InternalInstances(ZqObjectBase** out)
{
    int32_t count = 0;
    if (CInstance* layers = Layer_ScriptInstance())
        out[count++] = layers;
    if (CInstance* cameras = CameraManager().ScriptInstance())
        out[count++] = cameras;
    return count;
}
