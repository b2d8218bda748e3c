/*
 * Defines the pending room change, with none pending at start.
 */
#include "runtime/registry/Run_NewRoom.h"

int32_t g_NewRoom = ROOM_CHANGE_NONE;
