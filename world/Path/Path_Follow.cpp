#include "world/Path/Path_Follow.h"

// Paths arrive with the path module; until then an instance never moves
// along one.
bool Instance_FollowPath(CInstance* /*instance*/)
{
    return false;
}
