// Binds "ds_grid_set" and "ds_grid_get" to their validating or fast forms.
#pragma once

// withChecks: the validating accessors; otherwise the fast ones, which
// report nothing.
void DsGrid_SelectAccessors(bool withChecks);
