// The runner's own image table (see BuiltinImages.h): 17 images, drawn once
// on first use. 0 an opaque white square; 1 to 14 the 64 x 64 particle
// shapes (dot, disk, square, line, star, circle, ring, sphere, flare, spark,
// explosion, cloud, smoke, snowflake), white with the shape in the alpha;
// 15 the 256 x 128 debug font (the codes 32 to 126 at twice 5 x 7 pixels in
// 12 x 16 cells, 21 a row from the top left); 16 a 64 x 64 PNG arrow pointer.
#pragma once

#include <cstdint>

const uint8_t* BuiltinImages_Table();
