// The script-visible properties of evaluation nodes.
#pragma once

#include "runtime/Object/BuiltinStruct.h"

#include <span>

std::span<const BuiltinStructAccessor> TrackEvalNode_Properties();
