// Fuzzes the Ogg Vorbis reading the engine does on data it is given: the
// whole-stream decode of sounds decoded on load, and the seek and read that
// streamed channels do when they loop.
#include "audio/DecompressOgg.h"
#include "audio/OggReader.h"
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"

#include <cstddef>
#include <cstdint>

namespace
{
void Quiet()
{
    static DummyConsole quiet;
    g_pMainConsole = &quiet;
}

void SeekAndRead(const uint8_t* data, size_t size)
{
    OggMemoryReader reader{data, size, 0};
    OggVorbis_File file;
    if (Ogg_OpenMemory(&file, &reader) != 0)
        return;
    uint8_t half[16384];
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0 && ov_pcm_seek(&file, total / 2) == 0)
        Ogg_Read(&file, half, sizeof half);
    if (ov_time_seek(&file, 1) == 0)
        Ogg_Read(&file, half, sizeof half);
    ov_clear(&file);
}
} // namespace

// The system's integer decoder keeps a few bytes of some header pages it
// refuses (its own allocation, inside ov_open_callbacks); the engine cannot
// free them, so the leak check leaves that library out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisidec.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Quiet();
    OggMemoryReader reader{data, size, 0};
    OggDecodedSound decoded;
    Ogg_DecodeWhole(&reader, "fuzz", decoded);
    MemoryManager::Free(decoded.samples);
    SeekAndRead(data, size);
    return 0;
}
