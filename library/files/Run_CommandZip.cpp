/*
 * Opens a zip archive read-only, runs the entry extractor over it with the save-area writer, and
 * closes it. The archive path goes to zip_open as given, while the entries' paths are resolved in
 * the save area.
 */
#include "library/files/Run_CommandZip.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "library/files/ZipEntryReader.h"

#include <zip.h>

namespace
{
// Fits the four-argument save writer to the ZipEntryWriter signature.
bool WriteToSaveArea(const char* path, const uint8_t* data, int32_t size)
{
    return LoadSave_WriteSaveFile(path, data, size, nullptr);
}
} // namespace

int32_t Zip_Extract(const char* archivePath, const char* destinationFolder)
{
    int error = 0;
    zip_t* archive = archivePath != nullptr ? zip_open(archivePath, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr)
    {
        g_pMainConsole->Output("Unable to open %s for decompression\n", archivePath != nullptr ? archivePath : "");
        return 0;
    }
    const int32_t count = Zip_ExtractEntries(archive, destinationFolder, kZipExtractLimits, WriteToSaveArea);
    zip_close(archive);
    return count;
}
