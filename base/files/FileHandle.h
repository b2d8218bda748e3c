// An open file of the file builtins. No operating-system file stays open: the
// whole file is read into memory at open, every read and write works on that
// copy, and a handle opened for writing saves it into the save area when it
// is closed.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileHandle;

// Looks only at which of the letters "t", "r", "w", "a", "+" occur. "r" and
// "a" read the file (bundle first, then the save area); "w", "a" and "+"
// make the handle save on close, over the content read ("a" at its end) or
// else over nothing ("w" alone always starts empty). With "t" a UTF-8 byte-order mark is skipped. Null when a read-only
// mode finds no file.
FileHandle* FileHandle_Open(const char* path, const char* mode);
// A read handle over a copy of the bytes; it never saves.
FileHandle* FileHandle_OpenBytes(const void* data, size_t size);
// Saves first when the handle writes.
void FileHandle_Close(FileHandle* handle);

// The next byte; at or past the end 0xFF, and the position still moves on.
uint8_t FileHandle_ReadChar(FileHandle* handle);
// Skips white space and reads a number; the characters consumed (0, with
// value 0 and the position unchanged, when no number stands there).
size_t FileHandle_ReadReal(FileHandle* handle, double* value);
// Writes text at the position, turning each LF not preceded by CR in the same
// text (an LF at its start always) into CR LF; the bytes written.
size_t FileHandle_WriteText(FileHandle* handle, const char* text);
// Bytes moved. Writes grow the content, filling any gap before the position
// with zeros.
size_t FileHandle_ReadBytes(void* data, size_t size, size_t count, FileHandle* handle);
size_t FileHandle_WriteBytes(const void* data, size_t size, size_t count, FileHandle* handle);
// origin 0 start, 1 current, 2 end; any other origin leaves the position.
// The new position (negative results count as 0).
int64_t FileHandle_Seek(FileHandle* handle, int64_t offset, int origin);
int64_t FileHandle_Position(const FileHandle* handle);
// The content's length.
int64_t FileHandle_Size(const FileHandle* handle);
bool FileHandle_Eof(const FileHandle* handle);
// At the end, or the next byte is CR or LF.
bool FileHandle_Eoln(const FileHandle* handle);
