#pragma once

// Rooms, views, windows and objects as graphics, platform and the runtime's
// instances reach them: room queries, window queries, camera targets,
// bounding boxes, the layers' effects and instance events.
void LayerHooks_Views();
