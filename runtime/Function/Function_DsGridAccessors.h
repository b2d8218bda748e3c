// Binds "ds_grid_set" and "ds_grid_get" to their validating or fast forms.
#pragma once

// withChecks: the validating accessors; otherwise the fast ones. The grid
// builtins are not registered yet, so there is nothing to bind.
void DsGrid_SelectAccessors(bool withChecks);
