// The system font folders: the user's ($XDG_DATA_HOME/fonts, ~/.fonts) and
// the machine's (/usr/local/share/fonts, /usr/share/fonts), searched with
// their subfolders. A name is looked for as given, then with ".ttf" added.
#pragma once

#include <cstdint>
#include <string>

// The path of the font file the name finds, or empty.
std::string Font_FindSystemFont(const char* name);
bool Font_SystemFontExists(const char* name);
// The whole file in a new memory block (MemoryManager::Free it), or null.
uint8_t* Font_ReadSystemFont(const char* name, int32_t* size);
