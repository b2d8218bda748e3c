// The live-wallpaper link: in wallpaper mode the runner keeps a TCP
// connection to the companion application on 127.0.0.1, pings it every 10
// seconds (reconnecting then when the link was lost) and reads its
// messages. Both directions carry a u32 little-endian length and that many
// bytes of JSON text. Messages split over reads are joined; a malformed or
// unexpected message is logged and dropped, never an error of the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class zqSocket;

constexpr int32_t kWallpaperPort = 38183;
constexpr int32_t kWallpaperBufferSize = 65536;
// The send buffer holds the length word and at most this many bytes.
constexpr int32_t kWallpaperMaxMessage = kWallpaperBufferSize - 3;

class NetworkManager
{
public:
    NetworkManager();
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    void Connect();
    // One step: the ping when it is due, then the messages that arrived.
    void Process();
    // The send's result; -1 without a link or for a message too long.
    int Send(const uint8_t* bytes, int32_t n);
    void HandleMessage(const char* text);

    std::unique_ptr<zqSocket> socket;
    std::vector<uint8_t> receiveBuffer;
    std::vector<uint8_t> pending; // bytes of messages not yet whole
    std::vector<uint8_t> sendBuffer;
    int64_t lastPing = 0;
    std::string host = "127.0.0.1";
    int32_t port = kWallpaperPort;
    int64_t pingInterval = 10000000;

private:
    void ReadMessages();
    // The background connect has finished (a failed one drops the socket).
    bool ConnectDone();
    void DropSocket();
};

// The start-up step: creates the manager once and connects.
void Wallpaper_NetworkInit();
// The manager, or null outside wallpaper mode.
NetworkManager* Wallpaper_Manager();
// One step of the link in wallpaper mode (nothing otherwise).
void Wallpaper_NetworkProcess();
// Ends the link and deletes the manager.
void Wallpaper_NetworkShutdown();
