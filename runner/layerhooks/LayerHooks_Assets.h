#pragma once

// Buffers over the graphics layer's surfaces and vertex buffers, requests
// over the network layer's transport, and sprites with the animation layer's
// sequences.
void LayerHooks_Assets();
