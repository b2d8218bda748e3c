#include "library/files/LoadSave_WriteSaveFile.h"

// The save area and its resolver are not in place yet: nothing is written.
bool LoadSave_WriteSaveFile(const char*, const void*, int32_t, void*)
{
    return false;
}
