// The game's timelines by index.
#pragma once

#include <cstdint>

class CTimeLine;

// The timeline, or null when the index names none. Timelines are not loaded
// yet: every index answers null.
CTimeLine* TimeLine_Data(int32_t index);
