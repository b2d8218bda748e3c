// The on-screen virtual keys.
#pragma once

// Draws the keys after the step.
void VirtualKeys_Draw();
// Clears their states at room end.
void VirtualKeys_Reset();
