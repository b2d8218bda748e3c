// The script-visible properties of curves, channels and points.
#pragma once

#include "runtime/objects/BuiltinStruct.h"

#include <span>

std::span<const BuiltinStructAccessor> AnimCurve_Properties();
std::span<const BuiltinStructAccessor> AnimCurveChannel_Properties();
std::span<const BuiltinStructAccessor> CurvePoint_Properties();
