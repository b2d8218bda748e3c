// The network, rollback and live-wallpaper builtins.
#pragma once

// The socket builtins (network_*).
void Builtins_RegisterNetworking();
// The rollback builtins (rollback_*).
void Builtins_RegisterRollback();
// Not registered yet: does nothing until its module is built.
void Builtins_RegisterWallpaper();
