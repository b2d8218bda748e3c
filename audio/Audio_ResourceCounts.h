// How many audio emitters exist, for the resource report. The emitter table
// is not kept yet: the count is 0 (highest index -1) until it is.
#pragma once

#include <cstdint>

int32_t AudioEmitter_CountInfo(int32_t* highest, int32_t* allocated);
