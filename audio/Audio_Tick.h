// The audio engine's per-frame update, run by the frame before the step:
// posts finished voices, advances gain fades and finishes soft stops.
#pragma once

void Audio_Tick();
// Between the stages of the step's update pass: when the Ogg layer decodes
// on the main thread (its worker could not start), lets it service its
// slots and the voice pool; otherwise nothing. The pass itself keeps its
// 15 ms interval, so the per-frame tick and these calls share one cadence.
void Audio_PollOggOnMainThread();
