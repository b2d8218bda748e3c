/*
 * Starts the wallpaper link, and at shutdown frees the sockets before the reliable-UDP state,
 * locking only the latter here.
 */
#include "net/Network/Net_Startup.h"

#include "base/threads/Mutex.h"
#include "net/Network/WallpaperLink.h"
#include "net/Sockets/ReliableUdp.h"
#include "net/Sockets/SocketTable.h"

void WallpaperNetwork_Start()
{
    Wallpaper_NetworkInit();
}

void Sockets_FreeAll()
{
    Network_FreeAllSockets();
    ScopedLock lock(SocketMutex());
    Rely_FreeAll();
}
