// The debug-symbol side file (".zqdebug" beside the game file): the same
// container as the game file, of which the tables of the chunks "DBGI",
// "SCPT" and "INST" are kept.
#pragma once

#include <cstdint>
#include <string>

struct DebugSideFile
{
    uint8_t* image = nullptr;        // memory-managed, whole file
    uint32_t size = 0;
    // DBGI: mapCount s32 code index -> debug record index, then recordCount
    // u32 offsets of debug records within the side file (0 for none).
    uint32_t mapCount = 0;
    const uint8_t* map = nullptr;
    uint32_t recordCount = 0;
    const uint8_t* records = nullptr;
    const uint8_t* scriptTable = nullptr; // SCPT table, 4 bytes into the chunk
    uint32_t scriptTableLength = 0;
    uint32_t scriptCount = 0;             // SCPT's first word
    uint32_t instanceCount = 0;           // INST: count, then the debugger's table
    const uint8_t* instanceTable = nullptr;
};
extern DebugSideFile g_DebugSideFile;

// The side file name: the game file name with everything from its last '.'
// replaced by ".zqdebug"; empty when the name has no '.'.
std::string DebugFile_Name(const char* gameFile);
// Reads the side file when it exists and its form length matches its size.
void DebugFile_Load(const char* gameFile);
// Takes the tables from a side-file image (owned by the caller until
// DebugFile_Free); false when the image is not a well-formed container.
bool DebugFile_Parse(uint8_t* image, uint32_t size);
void DebugFile_Free();

// The debug record of a code index inside the side file, or null.
const uint8_t* Code_GetDebugInfo(int32_t codeIndex);
// The words of that record (its first word counts them, the words follow),
// all inside the side file; false when there are none.
bool Code_GetDebugWords(int32_t codeIndex, const uint8_t** words, uint32_t* wordCount);
// The source text of a code index: SCPT holds a count and as many offsets
// of zero-terminated texts in the side file (0 for none). Null when there
// is none or it does not end inside the file.
const char* Code_GetDebugSource(int32_t codeIndex);
