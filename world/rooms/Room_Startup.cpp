/*
 * Forwards the shutdown calls to the functions that free rooms and backgrounds.
 */
#include "world/rooms/Room_Startup.h"

#include "world/rooms/Room_LoadChunks.h"

bool Background_InitTextures()
{
    return true;
}

void Room_FreeAllAtShutdown()
{
    Room_FreeAll();
}

void Background_FreeAllAtShutdown()
{
    Background_FreeAll();
}
