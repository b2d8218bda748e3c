#pragma once

// The layer elements whose content animation keeps: sequences and particle
// systems, and the heads of the sprites that sequences play.
void LayerHooks_Layers();
