/*
 * Hands out surfaces again by size from a list of entries instead of creating them each time.
 * Acquire marks an entry as used, Release stamps it with the frame, and Trim compares that stamp
 * with its own frame argument, so both need the same frame counter.
 */
#include "graphics/backend/TempSurfacePool.h"

#include "base/console/Console.h"
#include "graphics/backend/SurfaceTable.h"

int32_t TempSurfacePool::Acquire(int32_t width, int32_t height)
{
    // Entries whose surface was freed elsewhere are passed over here; Trim drops them.
    for (TempSurfaceEntry& e : m_entries)
        if (!e.inUse && e.width == width && e.height == height && GR_Surface_Exists(e.surface))
        {
            e.inUse = true;
            return e.surface;
        }
    const int32_t surface = GR_Surface_Create(width, height, -1, 6);
    if (surface < 0)
        return -1;
    m_entries.push_back(TempSurfaceEntry{width, height, surface, -1, true});
    return surface;
}

void TempSurfacePool::Release(int32_t surface, int32_t frame)
{
    for (TempSurfaceEntry& e : m_entries)
    {
        if (e.surface != surface)
            continue;
        if (!e.inUse) {
            // Its idle time runs from the release that freed it.
            g_pDebugConsole->Output("Releasing temporary surface %d that is not in use\n", surface);
            continue;
        }
        e.inUse = false;
        e.releaseFrame = frame;
    }
}

void TempSurfacePool::Trim(int32_t frame)
{
    for (size_t i = 0; i < m_entries.size();)
    {
        TempSurfaceEntry& e = m_entries[i];
        // An entry released in frame 10 is kept by Trim(11), as 11 - 10 is 1, and freed by
        // Trim(12).
        if ((e.inUse || frame - e.releaseFrame <= 1) && GR_Surface_Exists(e.surface))
        {
            ++i;
            continue;
        }
        if (GR_Surface_Exists(e.surface))
            GR_Surface_Free(e.surface, false);
        // The last entry fills the gap and i stays put, so the moved entry is examined next.
        e = m_entries.back();
        m_entries.pop_back();
    }
}

void TempSurfacePool::FreeAll()
{
    for (const TempSurfaceEntry& e : m_entries)
        if (GR_Surface_Exists(e.surface))
            GR_Surface_Free(e.surface, false);
    m_entries.clear();
}
