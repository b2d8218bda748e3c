// The script-visible properties of evaluation nodes.
#pragma once

#include "runtime/objects/BuiltinStruct.h"

#include <span>

std::span<const BuiltinStructAccessor> TrackEvalNode_Properties();
