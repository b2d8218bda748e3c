/*
 * Empty hook bodies let the table's pointers be called without null checks.
 */
#include "graphics/backend/DrawObserver.h"

void DrawObserver_NoBatch(int, const TextureRecord*, uint32_t, const uint8_t*, int)
{}

void DrawObserver_NoClear(uint32_t, uint32_t)
{}

void DrawObserver_NoCopy(const TextureRecord*, const TextureRecord*)
{}
