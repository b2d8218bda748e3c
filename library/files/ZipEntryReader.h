// Reads the entries of an open zip archive for extraction into a folder,
// refusing what could land outside it or exhaust memory: names that climb
// out ("../"), absolute names, links, and declared sizes past the limits.
#pragma once

#include <zip.h>

#include <cstdint>

struct ZipLimits
{
    uint64_t maxEntryBytes; // one entry's declared size
    uint64_t maxTotalBytes; // all entries written by one extraction
};

// The limits of the runner's extraction.
extern const ZipLimits kZipExtractLimits;

// Receives each entry's full path ("destination/name") and its bytes;
// false when the file could not be written.
using ZipEntryWriter = bool (*)(const char* path, const uint8_t* data, int32_t size);

// Extracts every entry of the archive through the writer, in archive order.
// Entries of size 0 (folders, empty files) are skipped; refused and failed
// entries are reported on the main console and the others go on. Returns the
// number of entries taken: the written and the skipped ones, so that a
// caller comparing it with the archive's entry count sees any refusal.
int32_t Zip_ExtractEntries(zip_t* archive, const char* destination, const ZipLimits& limits, ZipEntryWriter write);

// Whether an entry name stays inside the folder it is extracted to: not
// empty, not absolute (no leading separator or drive), no ".." part.
bool Zip_EntryNameIsSafe(const char* name);
