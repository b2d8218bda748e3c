/*
 * Lets scripts test, copy, rename and delete files and folders and unpack archives across the
 * bundle and the save area. Each builtin turns the script's name into full paths, with SavePath,
 * BundlePath or LoadSave_ResolveExisting, and passes them to the platform helpers. Targets of a
 * change are built with SavePath, so bundled files are only read. Results set through SetFlag are
 * 1 or 0, whereas file_copy gives 0 for success and -1 for failure.
 */
#include "library/files/Builtins_FileSystem.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/Support_FileM.h"
#include "base/memory/MemoryManager.h"
#include "library/files/File_Attributes.h"
#include "library/files/Run_CommandZip.h"

#include <cstdio>
#include <string>

namespace
{
constexpr int kPathSize = 2048;

// Returns a string of its own, so the path outlives the local buffer; callers that change
// something check it for being empty.
std::string SavePath(const char* name)
{
    char path[kPathSize];
    LoadSave_ResolveSavePath(path, sizeof path, name);
    return path;
}

std::string BundlePath(const char* name)
{
    char path[kPathSize];
    LoadSave_ResolveBundlePath(path, sizeof path, name);
    return path;
}

void SetFlag(RValue& result, bool value) { RValue_FromReal(&result, value ? 1 : 0); }

// Copies the open source to the open destination in 4 KB blocks.
void CopyBlocks(std::FILE* from, std::FILE* to)
{
    char block[4096];
    size_t read = 0;
    // Writes the count just read, not the block size, so the last block comes out right: 10000
    // bytes go as 4096, 4096 and 1808.
    while ((read = std::fread(block, 1, sizeof block, from)) > 0)
        std::fwrite(block, 1, read, to);
}
} // namespace

LIBRARY_BUILTIN(F_FileExists)
{
    const char* name = Arg_GetString(args, 0);
    SetFlag(result, LoadSave_FileExists(name) || LoadSave_SaveFileExists(name));
}

LIBRARY_BUILTIN(F_FileDelete)
{
    const char* name = Arg_GetString(args, 0);
    // The test comes first, so a name found only in the bundle gives 0 and nothing is removed.
    SetFlag(result, LoadSave_SaveFileExists(name) && std::remove(SavePath(name).c_str()) == 0);
}

LIBRARY_BUILTIN(F_FileRename)
{
    const char* from = Arg_GetString(args, 0);
    // A source outside the save area leaves the result as the caller set it up.
    if (!LoadSave_SaveFileExists(from))
        return;
    const std::string to = SavePath(Arg_GetString(args, 1));
    SetFlag(result, !to.empty() && File_RenameUtf8(SavePath(from).c_str(), to.c_str()) == 0);
}

LIBRARY_BUILTIN(F_FileCopy)
{
    // Stays in place for each early return; only a copy closed without error at the end replaces
    // it.
    RValue_FromReal(&result, -1);
    const char* sourceName = Arg_GetString(args, 0);
    const char* destinationName = Arg_GetString(args, 1);
    const std::string source = LoadSave_ResolveExisting(sourceName);
    const std::string destination = SavePath(destinationName);
    // Opening with "wb" creates a missing file but not the folders above it.
    if (!destination.empty())
        File_CreateParentDirectories(destination.c_str());
    std::FILE* from = source.empty() ? nullptr : File_OpenUtf8(source.c_str(), "rb");
    int32_t size = 0;
    // Tried only when the source could not be opened as a plain file. After the check below
    // exactly one of from and whole is set, and that decides how the data is written.
    uint8_t* whole = from == nullptr ? LoadSave_ReadBundleFile(sourceName, &size) : nullptr;
    // Checked before the destination is opened, because "wb" would already have emptied an
    // existing file there.
    if (from == nullptr && whole == nullptr)
    {
        g_pMainConsole->Output("Unable to open source file %s\n", sourceName);
        return;
    }
    std::FILE* to = destination.empty() ? nullptr : File_OpenUtf8(destination.c_str(), "wb");
    if (to == nullptr)
        g_pMainConsole->Output("Unable to open destination file %s\n", destinationName);
    else if (from != nullptr)
        CopyBlocks(from, to);
    else
        std::fwrite(whole, 1, static_cast<size_t>(size), to);
    if (from != nullptr)
        std::fclose(from);
    MemoryManager::Free(whole);
    // A copy that could not be written whole is a failure.
    if (to != nullptr && std::fclose(to) == 0)
        RValue_FromReal(&result, 0);
}

LIBRARY_BUILTIN(F_DirectoryExists)
{
    const char* name = Arg_GetString(args, 0);
    // One place is enough: a folder in either the save area or the bundle gives 1.
    SetFlag(result, Directory_ExistsUtf8(SavePath(name).c_str()) || Directory_ExistsUtf8(BundlePath(name).c_str()));
}

LIBRARY_BUILTIN(F_DirectoryCreate)
{
    const std::string path = SavePath(Arg_GetString(args, 0));
    SetFlag(result, !path.empty() && Directory_CreatePath(path.c_str()));
}

LIBRARY_BUILTIN(F_DirectoryDestroy)
{
    const std::string path = SavePath(Arg_GetString(args, 0));
    // An empty path is not passed on; the builtin sets no result either way.
    if (!path.empty())
        Directory_DestroyUtf8(path.c_str());
}

LIBRARY_BUILTIN(F_FileAttributes)
{
    const char* name = Arg_GetString(args, 0);
    std::string path = SavePath(name);
    // Attributes of 0 can also belong to an existing file with none of the bits, so only a file
    // that is really absent sends the lookup to the bundle.
    if (File_GetAttributes(path.c_str()) == 0 && !File_ExistsUtf8(path.c_str()))
        path = BundlePath(name);
    const uint32_t wanted = static_cast<uint32_t>(Arg_GetInt32(args, 1));
    // A bit must be in the mask and asked for by the script to show in the result.
    RValue_FromReal(&result, File_GetAttributes(path.c_str()) & kFileAttributeMask & wanted);
}

LIBRARY_BUILTIN(F_ZipUnzip)
{
    const char* archiveName = Arg_GetString(args, 0);
    std::string archive = LoadSave_ResolveExisting(archiveName);
    // An archive found in neither place still gets its save area path, which leaves the missing
    // file to Zip_Extract.
    if (archive.empty())
        archive = SavePath(archiveName);
    const std::string folder = SavePath(Arg_GetString(args, 1));
    // When either path is empty the result is 0 and nothing is unpacked.
    RValue_FromReal(&result, archive.empty() || folder.empty() ? 0 : Zip_Extract(archive.c_str(), folder.c_str()));
}
