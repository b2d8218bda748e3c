/*
 * Reads and writes text files for scripts through small numbers. Each open claims the lowest free
 * slot of s_records, stores direction, path and FileHandle there and returns the slot's index. The
 * read builtins fetch their handle through Reading and the write builtins through Writing, so
 * number and direction are checked in one place and a file opened for one cannot be used for the
 * other. Closing resets the slot for reuse.
 */
#include "library/files/Builtins_FileText.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/files/FileHandle.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/files/Support_FileM.h"
#include "base/memory/MemoryManager.h"

#include <array>
#include <cstdio>
#include <string>

namespace
{
// One value tells both whether a slot is in use and in which direction, so the two cannot
// disagree.
enum TextState : uint8_t
{
    kClosed = 0,
    kReading = 1,
    kWriting = 2,
};

struct TextRecord
{
    TextState state = kClosed;
    std::string path; // resolved name, or "FileFromString"
    FileHandle* handle = nullptr;
};

constexpr int kHandles = 32;
// Separate from the binary table, so the same number can be open in both at once.
std::array<TextRecord, kHandles> s_records;

// The lowest free handle, or 0 after the error.
int FreeHandle()
{
    // Starts at 1, which leaves 0 free to mean failure to the callers.
    for (int index = 1; index < kHandles; ++index)
        if (s_records[index].state == kClosed)
            return index;
    ReportError_Plain("Cannot open another file (maximum exceeded).");
    return 0;
}

FileHandle* HandleIn(const RValue* args, TextState state, const char* error)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // The range comes first, so that a wild number never reaches the table. A closed slot fails
    // for both directions, as its state is neither kReading nor kWriting.
    if (index < 1 || index >= kHandles || s_records[index].state != state)
    {
        ReportError_Plain(error);
        return nullptr;
    }
    return s_records[index].handle;
}

FileHandle* Reading(const RValue* args) { return HandleIn(args, kReading, "File is not opened for reading."); }

FileHandle* Writing(const RValue* args) { return HandleIn(args, kWriting, "File not opened for writing."); }

// Fills the slot and replaces the -1 that the open builtins set at their start. The index must
// come from FreeHandle, since a handle already in the slot would be lost unclosed.
void Open(RValue& result, int index, TextState state, std::string path, FileHandle* handle)
{
    s_records[index] = {state, std::move(path), handle};
    RValue_FromReal(&result, index);
}

std::string SavePath(const char* name)
{
    char path[2048];
    LoadSave_ResolveSavePath(path, sizeof path, name);
    return path;
}

void Free(TextRecord& record)
{
    // Closed before the reset, which would otherwise drop the last pointer to it.
    FileHandle_Close(record.handle);
    record = {};
}
} // namespace

LIBRARY_BUILTIN(F_FileTextOpenFromString)
{
    // The answer for each early return below; Open overwrites it with the handle number.
    RValue_FromReal(&result, -1);
    const int index = FreeHandle();
    if (index == 0)
        return;
    // A number is not converted to text here: the call prints the message and gives -1.
    if (RValue_GetKind(&args[0]) != VALUE_STRING)
    {
        g_pMainConsole->Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const std::string text = RValue_GetStringText(&args[0]);
    // From here on the string reads like a file on disk, because the read builtins see only the
    // FileHandle.
    Open(result, index, kReading, "FileFromString", FileHandle_OpenBytes(text.data(), text.size()));
}

LIBRARY_BUILTIN(F_FileTextOpenRead)
{
    RValue_FromReal(&result, -1);
    const int index = FreeHandle();
    if (index == 0)
        return;
    const char* name = Arg_GetString(args, 0);
    const std::string path = LoadSave_ResolveExisting(name);
    if (path.empty())
    {
        g_pMainConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    // FreeHandle has reserved nothing so far, so a failed open simply leaves the slot closed.
    FileHandle* handle = FileHandle_Open(path.c_str(), "rt");
    if (handle == nullptr)
    {
        g_pMainConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    Open(result, index, kReading, path, handle);
}

LIBRARY_BUILTIN(F_FileTextOpenWrite)
{
    RValue_FromReal(&result, -1);
    const int index = FreeHandle();
    if (index == 0)
        return;
    // Writing goes to the save area even when the name exists only in the bundle.
    std::string path = SavePath(Arg_GetString(args, 0));
    if (path.empty())
        return;
    // Opening with "w" creates or empties the file itself, but does not make missing folders.
    File_CreateParentDirectories(path.c_str());
    Open(result, index, kWriting, path, FileHandle_Open(path.c_str(), "w"));
}

LIBRARY_BUILTIN(F_FileTextOpenAppend)
{
    RValue_FromReal(&result, -1);
    const int index = FreeHandle();
    if (index == 0)
        return;
    const char* name = Arg_GetString(args, 0);
    std::string path = SavePath(name);
    if (path.empty())
        return;
    // A bundle file is appended to as a copy in the save area.
    if (!LoadSave_SaveFileExists(name))
    {
        int32_t size = 0;
        // The copy has to be in place before the open below, because "a+" would create an empty
        // file. A name that is in neither place skips this and starts empty.
        if (uint8_t* data = LoadSave_ReadBundleFile(name, &size))
        {
            LoadSave_WriteSaveFile(path.c_str(), data, size, nullptr);
            MemoryManager::Free(data);
        }
    }
    File_CreateParentDirectories(path.c_str());
    Open(result, index, kWriting, path, FileHandle_Open(path.c_str(), "a+"));
}

LIBRARY_BUILTIN(F_FileTextClose)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (index < 1 || index >= kHandles)
    {
        ReportError_Plain("Trying to close text file that has not been opened.");
        return;
    }
    Free(s_records[index]);
}

LIBRARY_BUILTIN(F_FileTextReadString)
{
    FileHandle* handle = Reading(args);
    if (handle == nullptr)
        return;
    // Stops in front of the line end without consuming it, so a second call gives an empty string
    // until file_text_readln moves on. In "ab\ncd" the order read, readln, read gives "ab", "\n"
    // and "cd".
    std::string text;
    // A byte that equals the end marker is left out like the end itself.
    while (!FileHandle_Eof(handle) && !FileHandle_Eoln(handle))
        if (const uint8_t byte = FileHandle_ReadChar(handle); byte != 0xFF)
            text += static_cast<char>(byte);
    // Passed as a zero-terminated string, so text after a zero byte in the line is left out.
    RValue_InitString(&result, text.c_str());
}

LIBRARY_BUILTIN(F_FileTextReadReal)
{
    FileHandle* handle = Reading(args);
    if (handle == nullptr)
        return;
    // The result when FileHandle_ReadReal stores nothing.
    double value = 0.0;
    FileHandle_ReadReal(handle, &value);
    RValue_FromReal(&result, value);
}

LIBRARY_BUILTIN(F_FileTextReadln)
{
    FileHandle* handle = Reading(args);
    if (handle == nullptr)
        return;
    // Collects what is left of the current line, its "\n" included. After a file_text_read_string
    // that is usually just the line end; a last line without "\n" is ended by the end of the file.
    std::string line;
    while (!FileHandle_Eof(handle))
    {
        const char byte = static_cast<char>(FileHandle_ReadChar(handle));
        line += byte;
        if (byte == '\n')
            break;
    }
    RValue_InitString(&result, line.c_str());
}

LIBRARY_BUILTIN(F_FileTextEof)
{
    // For a handle that is not open for reading the error is reported and no result is set.
    if (FileHandle* handle = Reading(args))
        RValue_FromReal(&result, FileHandle_Eof(handle) ? 1 : 0);
}

LIBRARY_BUILTIN(F_FileTextEoln)
{
    if (FileHandle* handle = Reading(args))
        RValue_FromReal(&result, FileHandle_Eoln(handle) ? 1 : 0);
}

LIBRARY_BUILTIN(F_FileTextWriteString)
{
    // Writes the text as it is; the line end is a separate call to file_text_writeln.
    if (FileHandle* handle = Writing(args))
        FileHandle_WriteText(handle, Arg_GetString(args, 1));
}

LIBRARY_BUILTIN(F_FileTextWriteReal)
{
    FileHandle* handle = Writing(args);
    if (handle == nullptr)
        return;
    char text[64];
    // "%g" keeps six significant digits: 3.14159265 is written as "3.14159 " and 1000000 as "1e+06
    // ". The trailing space keeps numbers written one after another apart. The longest outputs,
    // such as "-1.79769e+308 ", are far below 64 characters.
    std::snprintf(text, sizeof text, "%g ", Arg_GetReal(args, 1));
    FileHandle_WriteText(handle, text);
}

LIBRARY_BUILTIN(F_FileTextWriteln)
{
    // The line end is spelled out as carriage return and line feed, not taken from the platform.
    if (FileHandle* handle = Writing(args))
        FileHandle_WriteText(handle, "\r\n");
}

// Resets the whole table, so numbers that scripts still hold are refused by Reading and Writing
// until they are handed out again.
void FileText_CloseAll()
{
    for (TextRecord& record : s_records)
        Free(record);
}
