// The system's game controller service, shared by the standard controllers
// (HostControllers) and the other joysticks (HostJoysticks).
#pragma once

#include <string>

// Starts the service; true when it runs (at once when it already does).
bool HostGamepads_Load();
bool HostGamepads_IsLoaded();
// Reads every open device's current state.
void HostGamepads_Update();
// The service's own mapping list for this platform, one mapping a line; empty
// when the service does not run.
std::string HostGamepads_BuiltInMappings();
