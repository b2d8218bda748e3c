// Destruction of the lists and maps that a stored value owns by mark.
#pragma once

#include "runtime/code/RValue.h"

// When the value carries a map or list mark, destroys the structure its
// number names and empties that table slot. Each structure is destroyed at
// most once, and one that is being cleared or destroyed further up is left
// alone, so marks that lead back (a structure holding itself, or a chain of
// structures that returns) never reach freed memory.
void DS_DestroyNested(const RValue* value);
