// Fuzzes the zip entry reader: every entry of an archive read from memory
// goes through the name, link and size checks and is read in full, with
// small limits so that declared sizes cannot ask for much memory.
#include "library/files/ZipEntryReader.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{
bool Discard(const char*, const uint8_t*, int32_t)
{
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    // "read underflow detected" goes to standard output.
    static bool quietOutput = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quietOutput;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr)
        return 0;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr)
    {
        zip_source_free(source);
        zip_error_fini(&error);
        return 0;
    }
    Zip_ExtractEntries(archive, "fuzz", ZipLimits{1u << 20, 4u << 20}, Discard);
    zip_discard(archive);
    zip_error_fini(&error);
    return 0;
}
