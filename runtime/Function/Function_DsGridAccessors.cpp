/*
 * Accepts either mode and changes nothing, so it can be called at any time.
 */
#include "runtime/Function/Function_DsGridAccessors.h"

void DsGrid_SelectAccessors(bool) {}
