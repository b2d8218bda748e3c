// The builtins that test, delete, rename and copy files, make, test and
// remove folders, read attributes and unpack archives. Reads may come from
// the bundle or the save area; every change lands in the save area.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_FileExists);
LIBRARY_BUILTIN(F_FileDelete);
LIBRARY_BUILTIN(F_FileRename);
LIBRARY_BUILTIN(F_FileCopy);
LIBRARY_BUILTIN(F_DirectoryExists);
LIBRARY_BUILTIN(F_DirectoryCreate);
LIBRARY_BUILTIN(F_DirectoryDestroy);
LIBRARY_BUILTIN(F_FileAttributes);
LIBRARY_BUILTIN(F_ZipUnzip);
