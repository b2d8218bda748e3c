// Game controller back ends around window creation and device changes.
// Controllers are not read yet: these do nothing.
#pragma once

// First step of window creation: the pad records.
void DInput_CreatePadPool();
// Last step of window creation: finds the attached controllers.
void DInput_Init();
// A controller arrived or left.
void XInput_Rescan();
void DInput_Rescan();
