/*
 * Starts the wallpaper link and frees all sockets, then the reliable-UDP state under the socket
 * mutex.
 */
#include "net/network/Net_Startup.h"

#include "base/threads/Mutex.h"
#include "net/network/WallpaperLink.h"
#include "net/sockets/ReliableUdp.h"
#include "net/sockets/SocketTable.h"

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
