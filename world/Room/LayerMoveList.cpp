/*
 * Defines the one global list that holds the pending layer moves.
 */
#include "world/Room/LayerMoveList.h"

InstancePointerList g_LayerMoves;
