// The self of the innermost running translated function; also the owner
// given to new arrays.
#pragma once

class ZqObjectBase;

extern ZqObjectBase* g_pCurrentSelf;
