// Entry points of the platform services that runner shutdown calls.
#pragma once

// Drops every gesture, touch history and queued gesture event.
void Gestures_FreeAll();
