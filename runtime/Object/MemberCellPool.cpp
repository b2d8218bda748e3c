#include "runtime/Object/MemberCellPool.h"

// No script objects exist yet, so no member cells are held free.
int64_t MemberCellPool_FreeBytes()
{
    return 0;
}
