#include "audio/ZqOpenAL/EndOfPlaybackManager.h"

EndOfPlaybackManager g_EndOfPlaybackManager;

// Nothing is registered yet, so no ended source has a voice to report.
void EndOfPlaybackManager::QueueEnded(const uint32_t*, size_t) {}
