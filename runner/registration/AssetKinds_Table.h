// Every asset kind's table, in the order a find by name tries them.
#pragma once

#include "runtime/registry/AssetKinds.h"

#include <span>

std::span<const AssetKindTable> AssetKinds_Table();
