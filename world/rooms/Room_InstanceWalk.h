// Step-by-step walks over the current room's active and inactive instance
// lists, for iterators that hand out one instance at a time.
#pragma once

class CInstance;

bool Room_HasCurrent();
// Heads of the lists, then each instance's successor; null at the end and
// when no room is running.
CInstance* Room_ActiveHead();
CInstance* Room_ActiveNext(CInstance* instance);
CInstance* Room_InactiveHead();
CInstance* Room_InactiveNext(CInstance* instance);
