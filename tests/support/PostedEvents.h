// The asynchronous events posted so far, taken off the pending request
// list with their maps' keys and values (the maps are destroyed).
#pragma once

#include "library/files/Async_PostMapEvent.h"
#include "net/Http/HttpRequestList.h"
#include "runtime/Platform/Mutex.h"
#include "runtime/Support/Support_DsEventMaps.h"
#include "runtime/Support/Support_DsMap.h"
#include "runtime/Support/Support_DsTables.h"
#include "tests/support/ValueTestSupport.h"

#include <map>
#include <string>
#include <vector>

struct PostedEvent
{
    int32_t subtype;
    std::map<std::string, TestValue> pairs;
    double Number(const char* key) const
    {
        auto it = pairs.find(key);
        return it != pairs.end() ? it->second.v.real : -1.0;
    }
    std::string Text(const char* key) const
    {
        auto it = pairs.find(key);
        return it != pairs.end() ? RValue_GetStringText(it->second.get()) : "";
    }
};

// Takes every posted event off the pending list, oldest first, freeing the
// records and their maps.
inline std::vector<PostedEvent> TakePostedEvents()
{
    std::vector<PostedEvent> events;
    ScopedLock lock(HttpMutex());
    while (HTTP_REQ_CONTEXT* record = HttpRequestList_Head()) {
        auto* post = static_cast<AsyncPostRecord*>(record->userData);
        PostedEvent event{post->subtype, {}};
        DsMutex_Lock();
        if (CDS_Map* map = DsMap_Get(post->map))
            for (DsMapEntry* e = map->FindFirst(); e != nullptr; e = map->FindNext(&e->key)) {
                TestValue value;
                RValue_CopyConstruct(&value.v, &e->value);
                event.pairs.emplace(RValue_GetStringText(&e->key), value);
            }
        DsMutex_Unlock();
        DsMap_DestroyIndex(post->map);
        record->cleanup(record, record->userData);
        HttpRequestList_Remove(record);
        events.push_back(std::move(event));
    }
    return events;
}
