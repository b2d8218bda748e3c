// The C allocation functions over the memory manager, for code written
// against malloc, calloc, realloc and strdup.
#pragma once

#include <cstddef>

void* MemoryManager_Malloc(size_t size);
// Null when count x size does not fit in size_t.
void* MemoryManager_Calloc(size_t count, size_t size);
void* MemoryManager_Realloc(void* p, size_t size);
// A cleared block of length + 1 bytes holding the text; null stays null.
char* MemoryManager_StrDup(const char* text);
