// Choosing a file to open or a name to save under, through the dialog tool.
// The filter is a list of description|pattern pairs ("Text files|*.txt|All
// files|*.*"); the default name, the starting folder and the title may be
// absent. A cancelled dialog, or one that cannot be shown, gives nothing.
#pragma once

#include <optional>
#include <string>

// The default name is cut to fit 259 bytes.
constexpr size_t kDialogFileNameLimit = 259;

// The chosen file must exist.
std::optional<std::string> Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* directory,
                                                  const char* title);
// Asks before overwriting; a name given without an extension gets the
// filter's first extension.
std::optional<std::string> Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* directory,
                                                  const char* title);
