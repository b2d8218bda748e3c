// JSON text of data-structure maps (json-c): maps become objects, values
// marked as nested maps and lists become nested objects and arrays.
#pragma once

#include <cstdint>

// When the index is a live map, frees *text (MemoryManager::Free) and sets
// it to a new memory-managed JSON text of the map; otherwise leaves it.
void Json_EncodeMap(int32_t mapIndex, char** text);
// Parses JSON text; -1 on a parse error or when the text is no object.
// With mapIndex -1 the object becomes a new map whose index is returned;
// with an existing map the entries are added to it and -1 is returned.
int32_t Json_DecodeToMap(const char* text, int32_t mapIndex);
