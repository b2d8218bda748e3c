// The network, rollback and live-wallpaper builtins.
#pragma once

// The socket builtins (network_*).
void Builtins_RegisterNetworking();
// The rollback builtins (rollback_*).
void Builtins_RegisterRollback();
// wallpaper_set_config.
void Builtins_RegisterWallpaper();
