// Unpacking a zip archive into a folder of the save area, for zip_unzip.
#pragma once

#include <cstdint>

// Writes every entry with content to "destination/name" through the
// save-area writer (missing folders are created). Returns the number of
// entries taken (refused and failed ones are not counted), or 0 when the
// archive cannot be opened.
int32_t Zip_Extract(const char* archivePath, const char* destinationFolder);
