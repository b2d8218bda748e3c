// Posting asynchronous events: a data-structure map handed, from any thread,
// to the instances that have the asynchronous Other event of a subtype. The
// event travels as a complete request record on the pending request list,
// appended behind what is there, and the step's dispatcher delivers it with
// async_load naming the map, then destroys the map.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// The user data of a posted event's record.
struct AsyncPostRecord
{
    int32_t map;
    int32_t subtype;
    int32_t buffer; // -1 for none
};

// Posts the map as an asynchronous event of the subtype; the event owns the
// map from now on. Returns the record (callers need not keep it).
HTTP_REQ_CONTEXT* Async_PostMapEvent(int32_t map, int32_t subtype);
// The same, and the buffer is deleted once the event has been delivered.
HTTP_REQ_CONTEXT* Async_PostMapEventWithBuffer(int32_t map, int32_t buffer, int32_t subtype);
