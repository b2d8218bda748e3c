// The asynchronous events posted so far, taken off the pending request
// list with their maps' keys and values (the maps are destroyed).
#pragma once

#include "base/threads/Mutex.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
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

// The keys and values of an event's map (the map stays).
inline PostedEvent ReadEventMap(int32_t subtype, int32_t map)
{
    PostedEvent event{subtype, {}};
    DsMutex_Lock();
    if (CDS_Map* m = DsMap_Get(map))
        for (DsMapEntry* e = m->FindFirst(); e != nullptr; e = m->FindNext(&e->key)) {
            TestValue value;
            RValue_CopyConstruct(&value.v, &e->value);
            event.pairs.emplace(RValue_GetStringText(&e->key), value);
        }
    DsMutex_Unlock();
    return event;
}

// Takes every posted event off the pending list, oldest first, freeing the
// records and their maps. A record still being posted (linked, not yet
// complete) is left with those after it for the next take, as the game's
// dispatch leaves it.
inline std::vector<PostedEvent> TakePostedEvents()
{
    std::vector<PostedEvent> events;
    ScopedLock lock(HttpMutex());
    while (HTTP_REQ_CONTEXT* record = HttpRequestList_Head()) {
        if (record->status.load() != HTTP_STATE_COMPLETE)
            break;
        auto* post = static_cast<AsyncPostRecord*>(record->userData);
        events.push_back(ReadEventMap(post->subtype, post->map));
        DsMap_DestroyIndex(post->map);
        record->cleanup(record, record->userData);
        HttpRequestList_Remove(record);
    }
    return events;
}
