// What the network tests share: the builtins registered into an emptied
// table, the asynchronous events that sockets and requests post (with the
// bytes of their buffers), and waiting for peers while the network is
// polled.
#pragma once

#include "runtime/async/Async_PostMapEvent.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "runtime/async/HttpRequestList.h"
#include "net/network/Net_Startup.h"
#include "net/network/Network_Poll.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/Builtins_Sockets.h"
#include "net/sockets/SocketTable.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/Code_Variable.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

struct NetEvent
{
    PostedEvent event;
    std::string data; // the bytes of a data event's buffer
    double Number(const char* key) const { return event.Number(key); }
    std::string Text(const char* key) const { return event.Text(key); }
};

// Takes the posted event maps (records without an address) off the pending
// list, oldest first, with their buffers' bytes; HTTP requests stay.
inline std::vector<NetEvent> TakeNetEvents()
{
    std::vector<NetEvent> events;
    ScopedLock lock(HttpMutex());
    std::vector<HTTP_REQ_CONTEXT*> posted;
    for (HTTP_REQ_CONTEXT* record = HttpRequestList_Head(); record != nullptr; record = record->next)
        if (record->url == nullptr && record->status.load() == HTTP_STATE_COMPLETE)
            posted.push_back(record);
    for (HTTP_REQ_CONTEXT* record : posted)
    {
        auto* post = static_cast<AsyncPostRecord*>(record->userData);
        NetEvent taken{ReadEventMap(post->subtype, post->map), {}};
        if (IBuffer* buffer = BufferManager_Get(post->buffer))
            taken.data.assign(reinterpret_cast<const char*>(buffer->m_pData), static_cast<size_t>(buffer->m_usedSize));
        events.push_back(taken);
        record->cleanup(record, record->userData);
        HttpRequestList_Remove(record);
    }
    return events;
}

// The network builtins in an emptied builtin table, a loaded game (errors
// become script exceptions), and a clean socket table afterwards.
class NetworkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        Function_Clear();
        Builtins_RegisterFile();
        Network_InitFunctions();
        g_network_connect_timeout_ms = 50000;
        g_network_async_connect = false;
    }
    void TearDown() override
    {
        Sockets_FreeAll();
        TakeNetEvents();
        Function_Clear();
        g_network_connect_timeout_ms = 50000;
        g_network_async_connect = false;
    }

    // Polls the network and gathers its events until the condition holds
    // (true) or 20 seconds pass (false).
    bool PollUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            Network_Poll();
            for (NetEvent& event : TakeNetEvents())
                events.push_back(std::move(event));
            if (done())
                return true;
            poll(nullptr, 0, 5);
        }
        return false;
    }

    // Polls the network while reading the peer's lines until one starts
    // with the prefix; that line, or empty after 20 seconds.
    std::string PollForLine(PythonPeer& peer, const std::string& prefix)
    {
        std::string found;
        PollUntil([&] {
            for (std::string line = peer.ReadLine(2); !line.empty(); line = peer.ReadLine(2))
            {
                if (line.rfind(prefix, 0) == 0)
                {
                    found = line;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The gathered events of one networking type.
    std::vector<NetEvent> EventsOfType(int type) const
    {
        std::vector<NetEvent> found;
        for (const NetEvent& event : events)
            if (event.Number("type") == type)
                found.push_back(event);
        return found;
    }

    static double Call(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue result = CallBuiltin(name, args);
        return RValue_GetKind(result.get()) == VALUE_REAL ? result->real : -99;
    }

    static std::string Text(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue result = CallBuiltin(name, args);
        return RValue_GetKind(result.get()) == VALUE_STRING ? RValue_GetStringText(result.get()) : "(not a string)";
    }

    // A buffer of the text's bytes.
    static int32_t BufferOf(const std::string& bytes)
    {
        const int32_t index = BufferManager_Create(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
        std::memcpy(BufferManager_Get(index)->m_pData, bytes.data(), bytes.size());
        BufferManager_Get(index)->m_usedSize = static_cast<int32_t>(bytes.size());
        return index;
    }

    std::vector<NetEvent> events;
};

inline std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

inline std::string Unhex(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

// An engine packet: the 12-byte header announcing the length, then the payload.
inline std::string EnginePacket(const std::string& payload, uint32_t announced)
{
    std::string packet(12, '\0');
    Engine_WriteHeader(reinterpret_cast<uint8_t*>(packet.data()), announced);
    return packet + payload;
}

// A self-signed certificate ("cert.pem") and its key ("key.pem") in the
// folder for the names given as subjectAltName entries, made with the
// openssl tool.
inline void MakeCertificate(const ScopedTempDir& folder, const std::string& names)
{
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                "-subj /CN=test -addext subjectAltName=" +
                                names + " -keyout '" + (folder / "key.pem") + "' -out '" + (folder / "cert.pem") +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
