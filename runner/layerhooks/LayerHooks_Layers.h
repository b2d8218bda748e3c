#pragma once

// The layer elements whose content animation keeps: sequences and particle
// systems.
void LayerHooks_Layers();
