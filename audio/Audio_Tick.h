// The audio engine's per-frame update, run by the frame before the step:
// posts finished voices, advances gain fades and finishes soft stops.
#pragma once

void Audio_Tick();
