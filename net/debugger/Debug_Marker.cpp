/*
 * Appends timeline markers to the shared debug state, and raises markerOverflow when a full queue
 * makes it drop one.
 */
#include "net/debugger/Debug_Marker.h"

#include "net/debugger/DebugServer.h"

namespace
{
constexpr size_t kMarkerTextLimit = 511;
}

void Debug_QueueMarker(int32_t category, const char* text)
{
    if (g_DebugState.debugServer == nullptr || text == nullptr)
        return;
    std::vector<DebugMarker>& markers = g_DebugState.markers;
    if (markers.size() >= kDebugMaxMarkers)
    {
        g_DebugState.markerOverflow = 1;
        return;
    }
    std::string copy(text);
    if (copy.size() > kMarkerTextLimit)
        copy.resize(kMarkerTextLimit);
    // The cast keeps the low 16 bits of the category.
    markers.push_back(DebugMarker{static_cast<uint16_t>(category), std::move(copy)});
}
