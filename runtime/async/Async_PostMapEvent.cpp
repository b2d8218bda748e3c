#include "runtime/async/Async_PostMapEvent.h"

#include "runtime/async/HttpRequestList.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"

namespace
{
// Hands the map to the dispatcher and names the event to raise.
int32_t AsyncPost_Process(HTTP_REQ_CONTEXT*, void* userData, int32_t* mapIndex)
{
    const auto* post = static_cast<const AsyncPostRecord*>(userData);
    *mapIndex = post->map;
    return post->subtype;
}

// After delivery (or when the subtype was dropped): the map, when the game
// has not destroyed it already, and the buffer go with the event.
void AsyncPost_Cleanup(HTTP_REQ_CONTEXT*, void* userData)
{
    auto* post = static_cast<AsyncPostRecord*>(userData);
    {
        DsLock lock;
        g_DsMaps.Destroy(post->map);
    }
    if (post->buffer >= 0)
        BufferManager_Free(post->buffer);
    delete post;
}
} // namespace

HTTP_REQ_CONTEXT* Async_PostMapEventWithBuffer(int32_t map, int32_t buffer, int32_t subtype)
{
    auto* post = new AsyncPostRecord{map, subtype, buffer};
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, AsyncPost_Process, AsyncPost_Cleanup, post, true);
    // Complete from the start. A dispatch that runs between the linking and
    // this store sees a started record and leaves it for the next step.
    record->status.store(HTTP_STATE_COMPLETE);
    return record;
}

HTTP_REQ_CONTEXT* Async_PostMapEvent(int32_t map, int32_t subtype)
{
    return Async_PostMapEventWithBuffer(map, -1, subtype);
}
