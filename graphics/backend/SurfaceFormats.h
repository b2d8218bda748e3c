// Which surface formats render targets can be made in.
#pragma once

// The device check: the format must be a 2D texture that can be sampled,
// rendered to and blended into.
bool Graphics_CheckSurfaceFormatSupport(int format);
