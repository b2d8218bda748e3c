// Paths of names in the save area.
#pragma once

// Writes the full path of name in the save area into buffer (at most
// capacity - 1 characters, always terminated). Absolute names stand as
// they are; without a known save area the name is used as given.
void LoadSave_ResolveSavePath(char* buffer, int capacity, const char* name);
