#include "net/Http/LoadSave_HttpGet.h"

std::atomic<bool> Http_PendingFlag{false};

namespace
{
constexpr int32_t kReceiveBufferSize = 0x20000;
} // namespace

void LoadSave_HttpGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData)
{
    // The record links itself into the pending list.
    new HTTP_REQ_CONTEXT(url, kReceiveBufferSize, process, cleanup, userData, false);
}
