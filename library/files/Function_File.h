// The file module's builtin group: binary and text files, the file system,
// ini files, HTTP, JSON, archives and CSV, in the module's fixed order.
#pragma once

void Function_File_Init();
