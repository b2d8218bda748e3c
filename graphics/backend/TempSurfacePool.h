// Temporary surfaces of the layer filters, pooled by size: a filter drawn
// every frame takes the same surfaces again instead of making new ones. An
// entry released and not taken again is freed once it has been idle for
// more than one frame.
#pragma once

#include <cstdint>
#include <vector>

struct TempSurfaceEntry
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t surface = -1; // an rgba8unorm surface
    int32_t releaseFrame = -1;
    bool inUse = false;
};

class TempSurfacePool
{
public:
    // The first free entry of that size whose surface still exists, else a
    // new surface; -1 when none could be made.
    int32_t Acquire(int32_t width, int32_t height);
    // Marks every entry of that surface free as of the frame; a warning on
    // the debug console when it was not in use.
    void Release(int32_t surface, int32_t frame);
    // Frees the surfaces of entries idle for more than one frame, and drops
    // entries whose surface is gone.
    void Trim(int32_t frame);
    void FreeAll();

    const std::vector<TempSurfaceEntry>& Entries() const { return m_entries; }

private:
    std::vector<TempSurfaceEntry> m_entries;
};
