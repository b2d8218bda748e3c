// Entry points of the window layer and platform services that runner
// initialisation and shutdown call. They do nothing yet.
#pragma once

void Gestures_FreeAll();
