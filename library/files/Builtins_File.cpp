/*
 * Registers the file module's builtins in one call. Function_File_Init closes files left open,
 * then adds three batches of rows: its own table from binary files to ini files, the request rows
 * handed in by the caller, and a last table with the cross-origin pair, JSON, unzipping and CSV.
 * Apart from the cross-origin pair, the functions are only named here, so a new builtin needs its
 * header included above and a row in the right table.
 */
#include "library/files/Builtins_File.h"

#include "library/csv/Csv_Load.h"
#include "library/files/Builtins_FileBinary.h"
#include "library/files/Builtins_FileFind.h"
#include "library/files/Builtins_FileName.h"
#include "library/files/Builtins_FileSystem.h"
#include "library/files/Builtins_FileText.h"
#include "library/files/Files_Startup.h"
#include "library/files/Builtins_Ini.h"
#include "library/json/Builtins_Json.h"

#include <iterator>

namespace
{
// Browsers' cross-origin setting: there is none here.
LIBRARY_BUILTIN(F_HttpGetRequestCrossOrigin)
{
    // Scripts get an empty string, so they can treat the result as text without a special case.
    RValue_InitString(&result, "");
}
// Accepts the setting and drops it; the row below keeps the name callable.
LIBRARY_BUILTIN(F_HttpSetRequestCrossOrigin) {}
} // namespace

void Function_File_Init(std::span<const LibraryBuiltinRow> httpRequests)
{
    // Comes before any registration, so calling this function again does not carry open files over
    // from an earlier run.
    Files_CloseAll();
    // For json_encode and json_stringify, whose argument count varies from call to call.
    constexpr int32_t kAny = kLibraryAnyArgumentCount;
    // Each row holds the script name, the function and its argument count: file_bin_open takes a
    // name and a mode, hence 2, and file_find_next works on stored state, hence 0. The rows are
    // added in the order written, so a new one in the middle shifts those after it.
    const LibraryBuiltinRow files[] = {
        {"file_bin_open", F_FileBinOpen, 2},
        {"file_bin_rewrite", F_FileBinRewrite, 1},
        {"file_bin_close", F_FileBinClose, 1},
        {"file_bin_position", F_FileBinPosition, 1},
        {"file_bin_size", F_FileBinSize, 1},
        {"file_bin_seek", F_FileBinSeek, 2},
        {"file_bin_read_byte", F_FileBinReadByte, 1},
        {"file_bin_write_byte", F_FileBinWriteByte, 2},
        {"file_text_open_from_string", F_FileTextOpenFromString, 1},
        {"file_text_open_read", F_FileTextOpenRead, 1},
        {"file_text_open_write", F_FileTextOpenWrite, 1},
        {"file_text_open_append", F_FileTextOpenAppend, 1},
        {"file_text_close", F_FileTextClose, 1},
        {"file_text_read_string", F_FileTextReadString, 1},
        {"file_text_read_real", F_FileTextReadReal, 1},
        {"file_text_readln", F_FileTextReadln, 1},
        {"file_text_eof", F_FileTextEof, 1},
        {"file_text_eoln", F_FileTextEoln, 1},
        {"file_text_write_string", F_FileTextWriteString, 2},
        {"file_text_write_real", F_FileTextWriteReal, 2},
        {"file_text_writeln", F_FileTextWriteln, 1},
        {"file_exists", F_FileExists, 1},
        {"file_delete", F_FileDelete, 1},
        {"file_rename", F_FileRename, 2},
        {"file_copy", F_FileCopy, 2},
        {"directory_exists", F_DirectoryExists, 1},
        {"directory_create", F_DirectoryCreate, 1},
        {"directory_destroy", F_DirectoryDestroy, 1},
        {"file_find_first", F_FileFindFirst, 2},
        {"file_find_next", F_FileFindNext, 0},
        {"file_find_close", F_FileFindClose, 0},
        {"file_attributes", F_FileAttributes, 2},
        {"filename_name", F_FilenameName, 1},
        {"filename_path", F_FilenamePath, 1},
        {"filename_dir", F_FilenameDir, 1},
        {"filename_drive", F_FilenameDrive, 1},
        {"filename_ext", F_FilenameExt, 1},
        {"filename_change_ext", F_FilenameChangeExt, 2},
        {"parameter_count", F_ParameterCount, 0},
        {"parameter_string", F_ParameterString, 1},
        {"environment_get_variable", F_EnvironmentGetVariable, 1},
        {"ini_open_from_string", F_IniOpenFromString, 1},
        {"ini_open", F_IniOpen, 1},
        {"ini_close", F_IniClose, 0},
        {"ini_read_string", F_IniReadString, 3},
        {"ini_read_real", F_IniReadReal, 3},
        {"ini_write_string", F_IniWriteString, 3},
        {"ini_write_real", F_IniWriteReal, 3},
        {"ini_key_exists", F_IniKeyExists, 2},
        {"ini_section_exists", F_IniSectionExists, 1},
        {"ini_key_delete", F_IniKeyDelete, 2},
        {"ini_section_delete", F_IniSectionDelete, 1},
    };
    // A table of its own, because the caller's request rows have to go between the two.
    const LibraryBuiltinRow afterRequests[] = {
        {"http_get_request_crossorigin", F_HttpGetRequestCrossOrigin, 0},
        {"http_set_request_crossorigin", F_HttpSetRequestCrossOrigin, 1},
        {"json_encode", F_JsonEncode, kAny},
        {"json_decode", F_JsonDecode, 1},
        {"json_stringify", F_JsonStringify, kAny},
        {"json_parse", F_JsonParse, 1},
        {"zip_unzip", F_ZipUnzip, 2},
        {"load_csv", F_LoadCsv, 1},
    };
    // 52 rows in the first table and 8 in the second. Adding or dropping a row stops the build
    // until this number is changed as well. The request rows are left out, since their count is
    // known only at run time.
    static_assert(std::size(files) + std::size(afterRequests) == 60);
    Library_AddRows(files);
    // The length of a span is a run-time value, so the rows go in as a pointer and a count.
    Function_AddRows(httpRequests.data(), static_cast<int32_t>(httpRequests.size()), 1);
    Library_AddRows(afterRequests);
}
