// The audio engine's per-frame update, run by the frame before the step.
#pragma once

void Audio_Tick();
