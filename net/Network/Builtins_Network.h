// The network, rollback and live-wallpaper builtins.
#pragma once

// The socket builtins (network_*).
void Builtins_RegisterNetworking();
// Not registered yet: these do nothing until their modules are built.
void Builtins_RegisterRollback();
void Builtins_RegisterWallpaper();
