// The mixer's debug overlay: one row per listed source that has been
// started, with its buffers, counts, gain, buffer name, read position and
// queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MixerDebugQueueEntry
{
    uint32_t buffer;
    // The read position's share of the loop, 0 to 100, on the current
    // buffer; negative elsewhere.
    float marker;
};

struct MixerDebugRow
{
    uint32_t colour; // white playing, 0xFF00FFFF paused, 0xFF0000FF stopped
    uint32_t source;
    int32_t buffer; // the current buffer of a source in use, else -1
    int32_t processed;
    int32_t queued;
    int32_t gain; // gain of the last mix x 65536
    std::string name; // "none" unless in use with a named current buffer
    uint32_t position;
    std::vector<MixerDebugQueueEntry> queue;
};

// The rows, read under the context lock; none without a context.
std::vector<MixerDebugRow> Mixer_DebugRows();
// Draws the headers and the rows from (10, 100) down.
void Mixer_DrawDebugOverlay();
