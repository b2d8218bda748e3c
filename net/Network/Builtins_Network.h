// The network, rollback and live-wallpaper builtins.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Builtins_RegisterNetworking();
void Builtins_RegisterRollback();
void Builtins_RegisterWallpaper();
