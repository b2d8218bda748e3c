#pragma once

// The asset kinds behind name lookups, the extension functions behind calls
// by name and id, and the vertex writers that follow the release mode.
void LayerHooks_Registries();
