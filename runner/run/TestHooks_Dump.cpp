/*
 * Writes the current room's active instances as text, one line each in the order of the room's
 * active list: id, object index, position, then the alarm values; without a room the text is
 * empty.
 */
#include "base/test/TestHooks.h"
#include "runtime/objects/CInstance.h"
#include "world/rooms/Run_Room.h"

#include <cstdio>

std::string TestHooks_DumpInstances()
{
    std::string dump;
    const RunRoomAccess& room = Run_Room();
    if (!room.hasRoom())
        return dump;
    for (CInstance* instance = room.activeHead(); instance != nullptr; instance = room.activeNext(instance))
    {
        char line[64];
        // %g keeps six significant digits, so an x of 1234.567 prints as 1234.57.
        std::snprintf(line, sizeof line, "%d %d %g %g", instance->m_id, instance->m_objectIndex,
                      static_cast<double>(instance->m_x), static_cast<double>(instance->m_y));
        dump += line;
        for (int32_t alarm : instance->m_alarms)
            dump += " " + std::to_string(alarm);
        dump += "\n";
    }
    return dump;
}
