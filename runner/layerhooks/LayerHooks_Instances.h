#pragma once

// Gives the runtime, the library and graphics the room's instance lists and
// the object records, the world's part of an instance's object link and
// teardown, the collector's roots above it, and the world's answer to a
// replaced sprite.
void LayerHooks_Instances();
