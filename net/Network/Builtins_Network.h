// The network, rollback and live-wallpaper builtins.
#pragma once

// The socket builtins (network_*).
void Builtins_RegisterNetworking();
// Not registered yet: rollback does nothing until its module is built.
void Builtins_RegisterRollback();
// wallpaper_set_config.
void Builtins_RegisterWallpaper();
