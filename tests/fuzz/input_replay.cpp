// Fuzzes the replay reader: the input is a replay file as stored (first byte
// 0) or the uncompressed replay stream, compressed here so that the parser
// behind the decompression is reached. A replay that loads is played to its
// end; every played flag must read 0 or 1 and playback must stop.
#include "platform/input/IO_FrameState.h"
#include "platform/input/InputReplay.h"
#include "runtime/async/HttpRequestList.h"
#include "tests/fuzz/ImageFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>
#include <zlib.h>

namespace {

std::vector<uint8_t> Deflate(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> packed(compressBound(size));
    uLongf length = packed.size();
    if (compress(packed.data(), &length, data, size) != Z_OK)
        return {};
    packed.resize(length);
    return packed;
}

bool FlagsAreBits(const InputFrameState& f)
{
    for (int k = 0; k < kInputKeyCount; ++k) {
        if (f.keyDown[k] > 1 || f.keyPressed[k] > 1 || f.keyReleased[k] > 1)
            return false;
    }
    for (int b = 0; b < kInputButtonCount; ++b) {
        if (f.buttonDown[b] > 1 || f.buttonPressed[b] > 1 || f.buttonReleased[b] > 1)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFuzz_Quiet();
    if (size == 0 || size > (1 << 16))
        return 0;
    const std::vector<uint8_t> file = data[0] == 0 ? std::vector<uint8_t>(data + 1, data + size) : Deflate(data + 1, size - 1);
    if (InputReplay_LoadFromMemory(file.data(), static_cast<int32_t>(file.size()))) {
        InputReplay_StartPlayback();
        InputFrameState frame{};
        // Every frame reads at least four bytes, so the stream ends in time.
        for (size_t step = 0; InputReplay_IsPlaying(); ++step) {
            if (step > size)
                std::abort();
            InputReplay_PlayFrame(frame);
            if (!FlagsAreBits(frame))
                std::abort();
        }
    }
    InputReplay_Reset();
    // The end-of-replay events are dropped undelivered, as a dispatch would
    // release them.
    while (HTTP_REQ_CONTEXT* posted = HttpRequestList_Head()) {
        posted->cleanup(posted, posted->userData);
        HttpRequestList_Remove(posted);
    }
    return 0;
}
