/*
 * Defines the one shared list of instances waiting to change layer.
 */
#include "world/rooms/LayerMoveList.h"

InstancePointerList g_LayerMoves;
