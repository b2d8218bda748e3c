// Joysticks other than the standard controllers, in pad slots 4-11. Each
// attached joystick is a device node; up to eight nodes get one of the eight
// pool records, whose order fixes their slots. A device whose identifier has
// a mapping in the database reads as a standard pad (buttons 0-16, axes 0-3,
// then its unnamed raw inputs); any other reads with its raw layout.
#pragma once

#include <cstdint>

constexpr int32_t kDInputPadCount = 8;

// First step of window creation: the eight pool records, all free.
void DInput_CreatePadPool();
// Last step of window creation: finds the attached joysticks, then builds the
// slot table (Gamepad_Init).
void DInput_Init();
// Gives up to count nodes a pool record, in list order, then puts the pool
// records into slots 4-11.
void DInput_AssignPads(int32_t count);
// Reads every node; a node that cannot be read loses its pad.
void DInput_Poll();
// A device arrived or left: new joysticks join, lost ones free their record.
void DInput_Rescan();
// Closes the devices and frees the nodes and the pool.
void DInput_Shutdown();
