/*
 * Gives scripts byte-level access to files through small numbers. Opening finds the lowest free
 * slot of one static table, resolves the name to a path and stores mode, path and FileHandle
 * there. Later calls turn the script's number back into that slot and work on its handle, and the
 * byte builtins also check the stored mode. Closing empties the slot, which makes its number
 * available to the next open.
 */
#include "library/files/Builtins_FileBinary.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/files/FileHandle.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/Support_FileM.h"

#include <array>
#include <string>

namespace
{
// Stored modes: 0 read, 1 write, 2 read and write. Any other number given
// to file_bin_open is stored as it is: the file opens for reading and
// writing, but neither byte builtin accepts it.
struct BinRecord
{
    bool open = false;
    int32_t mode = 0;
    // Kept so that file_bin_rewrite can open the same file again.
    std::string path;
    FileHandle* handle = nullptr;
};

constexpr int kHandles = 32;
// Slot 0 stays unused, so a script's number is the array index without any offset.
std::array<BinRecord, kHandles> s_records;

// The open slot for the script's number, or null without a message, so that callers can word their
// own error.
BinRecord* OpenRecord(const RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // The range must be tested before the slot is looked at: 0, -5 and 32 all stop here.
    if (index < 1 || index >= kHandles || !s_records[index].open)
        return nullptr;
    return &s_records[index];
}

BinRecord* OpenRecordOrError(const RValue* args)
{
    BinRecord* record = OpenRecord(args);
    if (record == nullptr)
        ReportError_Plain("File is not opened.");
    return record;
}

void CloseRecord(BinRecord& record)
{
    // Closing comes first, because resetting the record only drops the pointer.
    FileHandle_Close(record.handle);
    record = {};
}

// An existing file where it is, else the save area (a new file).
std::string ResolveForOpen(const char* name)
{
    std::string path = LoadSave_ResolveExisting(name);
    if (!path.empty())
        return path;
    char save[2048];
    LoadSave_ResolveSavePath(save, sizeof save, name);
    return save;
}
} // namespace

LIBRARY_BUILTIN(F_FileBinOpen)
{
    // Set before anything can fail, so each early return reports -1; only a finished open replaces
    // it.
    RValue_FromReal(&result, -1);
    const char* name = Arg_GetString(args, 0);
    const int32_t mode = Arg_GetInt32(args, 1);
    int index = 1;
    // Takes the lowest free number: with 1 and 3 open the new file becomes 2. With all 31 in use
    // the loop stops at 32.
    while (index < kHandles && s_records[index].open)
        ++index;
    if (index == kHandles)
    {
        ReportError_Plain("Cannot open another file (maximum exceeded).");
        return;
    }
    const std::string path = ResolveForOpen(name);
    static const char* const kModes[] = {"rb", "wb", "rw"};
    // Skipped for mode 0, so that trying to read a file leaves no new folders behind.
    if (mode != 0 && !path.empty())
        File_CreateParentDirectories(path.c_str());
    // The nested choice keeps the index between 0 and 2 whatever the script passed: 7 and -1 both
    // pick the last entry.
    FileHandle* handle = path.empty() ? nullptr : FileHandle_Open(path.c_str(), kModes[mode == 0 ? 0 : mode == 1 ? 1 : 2]);
    if (handle == nullptr)
    {
        g_pMainConsole->Output("Error opening binary file %s\n", name);
        return;
    }
    // Filled only after a successful open, so a failed one leaves the slot free.
    s_records[index] = {true, mode, path, handle};
    RValue_FromReal(&result, index);
}

LIBRARY_BUILTIN(F_FileBinRewrite)
{
    BinRecord* record = OpenRecord(args);
    if (record == nullptr)
    {
        ReportError_Plain("Trying to rewrite unopened file.");
        return;
    }
    // The old handle is closed before the path is opened again, as "wb+" cuts the file to zero
    // length.
    FileHandle_Close(record->handle);
    record->handle = FileHandle_Open(record->path.c_str(), "wb+");
    // From here on file_bin_read_byte refuses the file, even if it was opened with mode 2.
    record->mode = 1;
}

LIBRARY_BUILTIN(F_FileBinClose)
{
    BinRecord* record = OpenRecord(args);
    if (record == nullptr)
    {
        ReportError_Plain("Trying to close unopened file.");
        return;
    }
    CloseRecord(*record);
}

LIBRARY_BUILTIN(F_FileBinPosition)
{
    if (BinRecord* record = OpenRecordOrError(args))
        RValue_FromReal(&result, static_cast<double>(FileHandle_Position(record->handle)));
}

LIBRARY_BUILTIN(F_FileBinSize)
{
    if (BinRecord* record = OpenRecordOrError(args))
        RValue_FromReal(&result, static_cast<double>(FileHandle_Size(record->handle)));
}

LIBRARY_BUILTIN(F_FileBinSeek)
{
    if (BinRecord* record = OpenRecordOrError(args))
        FileHandle_Seek(record->handle, Arg_GetInt64(args, 1), 0);
}

LIBRARY_BUILTIN(F_FileBinReadByte)
{
    BinRecord* record = OpenRecordOrError(args);
    if (record == nullptr)
        return;
    uint8_t byte = 0;
    // The mode is tested first, so a refused file is not read and keeps its position. A read at
    // the end of the file takes the same branch, where 0 differs from a real zero byte only by the
    // error.
    if ((record->mode != 0 && record->mode != 2) || FileHandle_ReadBytes(&byte, 1, 1, record->handle) != 1)
    {
        RValue_FromReal(&result, 0);
        ReportError_Plain("Error reading byte.");
        return;
    }
    RValue_FromReal(&result, byte);
}

LIBRARY_BUILTIN(F_FileBinWriteByte)
{
    BinRecord* record = OpenRecordOrError(args);
    // An unopened number has been reported by now; a mode that does not allow writing is passed
    // over without a message.
    if (record == nullptr || (record->mode != 1 && record->mode != 2))
        return;
    // Keeps the low 8 bits: 256 is written as 0, 300 as 44 and -1 as 255.
    const auto byte = static_cast<uint8_t>(Arg_GetInt32(args, 1));
    FileHandle_WriteBytes(&byte, 1, 1, record->handle);
}

void FileBin_CloseAll()
{
    for (BinRecord& record : s_records)
        if (record.open)
            CloseRecord(record);
}
