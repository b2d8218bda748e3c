// The names of the game's timelines, for error headings.
#pragma once

#include <cstdint>

// The timeline's name, or "<undefined>" when there is none. Timelines are
// not loaded yet: every index answers "<undefined>".
const char* TimeLine_Name(int32_t index);
// Index of the timeline with exactly this name, or -1 (none yet).
int32_t TimeLine_Find(const char* name);
// Whether a timeline has the index (none yet).
bool TimeLine_Exists(int32_t index);
