// Corner colours of a textured quad from a colour and an alpha. With the
// corner-id switch on, the lowest bits of red and blue tell a shader which
// corner a vertex is (none, red, blue, both in emission order).
#pragma once

#include <cstdint>

// Valid until the next call.
const uint32_t* GR_Get_QuadColours(int32_t colour, float alpha);
