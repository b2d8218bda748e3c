// The game's timelines by index, with their names: read from the game data
// (names in the file) or added by scripts (owned names "__newtimeline%d").
#pragma once

#include <cstdint>

class CTimeLine;

// Empties the table (before the game data is read).
void TimeLine_Init();
// Frees the table (shutdown).
void TimeLine_Free();
// Prepares the loaded timelines for the game: their moments need nothing; true.
bool TimeLine_Prepare();

// The timeline, or null when the index names none.
CTimeLine* TimeLine_Data(int32_t index);
bool TimeLine_Exists(int32_t index);
// The timeline's name, or "<undefined>" when the index names none.
const char* TimeLine_Name(int32_t index);
// The first index whose name equals the text exactly; -1 when none.
int32_t TimeLine_Find(const char* name);
// The table length, and the number of slots that hold a timeline.
int32_t TimeLine_Count();
int32_t TimeLine_CountExisting();

// A new empty timeline at the end of the table; its index.
int32_t TimeLine_Add();
// Deletes the timeline: the later ones move down one index (the table keeps
// its length, the last slot empty), so an index kept by a script or an
// instance now names the next timeline. False when the index names no
// timeline.
bool TimeLine_Delete(int32_t index);

// Loading: sets the table length (all slots empty), then fills a slot; the
// name stays in the game data.
void TimeLine_SetLength(int32_t count);
void TimeLine_Store(int32_t index, CTimeLine* timeline, const char* name);
