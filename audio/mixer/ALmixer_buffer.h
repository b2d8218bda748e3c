// A block of sample data the mixer plays. The data is the caller's memory
// unless the owns-data flag passes it to the buffer.
#pragma once

#include <cstdint>

struct ALmixer_source;

struct ALmixer_buffer
{
    static constexpr uint32_t kFlagOwnsData = 1;

    ALmixer_buffer* next;
    ALmixer_buffer* previous;
    // Links in the one source queue that holds the buffer.
    ALmixer_buffer* queueNext;
    ALmixer_buffer* queuePrevious;
    const uint8_t* data;
    uint32_t size;
    uint32_t format;
    uint32_t frequency;
    uint32_t format2;
    uint32_t size2;
    uint32_t frameSize;
    uint32_t loopStart; // frames
    uint32_t loopEnd;   // frames
    uint32_t length;    // frames
    uint32_t flags;
    uint32_t id;
    char* name;
    // The source whose queue holds the buffer, so that a buffer is never
    // linked into two queues (or twice into one).
    ALmixer_source* queueOwner;
};
