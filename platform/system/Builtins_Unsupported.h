// Builtins of the store platforms (live tiles, app bars, sharing, settings
// charms, search, secondary tiles): here they only print that the service is
// not supported and answer 0, so that scripts written for those platforms run.
#pragma once

void Unsupported_RegisterBuiltins();
