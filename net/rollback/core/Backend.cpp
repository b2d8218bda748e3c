/*
 * Gates the start of a local session and turns chat, preferences and the start itself into events
 * for the listener. Without manual start or preferences, the first Poll starts the game. Otherwise
 * StartGame must come first, and with preferences in use it is refused until some have been
 * posted.
 */
#include "net/rollback/core/Backend.h"

#include <cstring>

int32_t LocalBackend::Poll()
{
    // m_running makes this happen once. It is set after Post, so the listener still sees Running()
    // as false during the event.
    if (!m_running && ((!m_manualStart && !m_usePrefs) || m_startRequested)) {
        SessionEvent event;
        event.code = SESSION_RUNNING;
        Post(event);
        m_running = true;
    }
    return ROLLBACK_OK;
}

int32_t LocalBackend::StartGame()
{
    if (m_usePrefs && !m_prefsSent)
        return ROLLBACK_NOT_ALLOWED;
    m_startRequested = true;
    return ROLLBACK_OK;
}

int32_t LocalBackend::SendChat(const char* text, int32_t recipient)
{
    SessionEvent event;
    event.code = SESSION_CHAT;
    event.first = 0;
    event.second = recipient;
    // Cut to leave room for the NUL that readers rely on.
    std::strncpy(event.payload.text, text != nullptr ? text : "", kChatTextBytes - 1);
    Post(event);
    return ROLLBACK_OK;
}

int32_t LocalBackend::SetLocalPrefs(const uint8_t* bytes, uint32_t size)
{
    return PostPrefs(bytes, size, 0);
}

int32_t LocalBackend::PostPrefs(const uint8_t* bytes, uint32_t size, int32_t player)
{
    if (!m_usePrefs || m_running)
        return ROLLBACK_NOT_ALLOWED;
    if (size > static_cast<uint32_t>(kPlayerPrefsBytes))
        return ROLLBACK_PREFS_TOO_LARGE;
    SessionEvent event;
    event.code = SESSION_PREFS;
    event.first = player;
    event.second = static_cast<int32_t>(size);
    if (size > 0)
        std::memcpy(event.payload.data, bytes, size);
    Post(event);
    // Empty preferences count as sent too.
    m_prefsSent = true;
    return ROLLBACK_OK;
}
