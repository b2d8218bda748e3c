// The self of the innermost running translated function; also the owner
// given to new arrays and the self the interpreter reads.
#pragma once

class ZqObjectBase;

extern ZqObjectBase* g_pCurrentSelf;

// Writes a saved self back on exit from a translated function.
inline void SelfScope_Restore(ZqObjectBase* saved)
{
    g_pCurrentSelf = saved;
}
