// The names of the game's timelines, for error headings.
#pragma once

#include <cstdint>

// The timeline's name, or "<undefined>" when there is none. Timelines are
// not loaded yet: every index answers "<undefined>".
const char* TimeLine_Name(int32_t index);
