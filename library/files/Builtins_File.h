// The file module's builtin group: binary and text files, the file system,
// ini files, HTTP, JSON, archives and CSV, in the module's fixed order.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

#include <span>

// httpRequests: the request builtins of the network layer, registered at
// their place between the ini files and the cross-origin pair.
void Function_File_Init(std::span<const LibraryBuiltinRow> httpRequests);
