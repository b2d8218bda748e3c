#include "runtime/code/TextFill.h"

#include "runtime/code/VM_Frame.h"

#include <algorithm>
#include <cstring>

namespace
{
// Bytes written between two looks for a quit.
constexpr int64_t kBytesPerLook = int64_t{16} << 20;
} // namespace

bool Text_FillRepeated(char* out, int64_t total, const char* piece, int64_t pieceLength)
{
    if (total <= 0)
        return true;
    std::memcpy(out, piece, static_cast<size_t>(pieceLength));
    // What is written is copied after itself, in whole pieces, so that the
    // copies stay aligned on the piece.
    const int64_t step = std::max(pieceLength, kBytesPerLook / pieceLength * pieceLength);
    int64_t written = pieceLength;
    int64_t sinceLook = written;
    while (written < total)
    {
        const int64_t n = std::min({written, total - written, step});
        std::memcpy(out + written, out, static_cast<size_t>(n));
        written += n;
        sinceLook += n;
        if (sinceLook >= kBytesPerLook && written < total)
        {
            sinceLook = 0;
            if (VM_QuitDuringWork())
                return false;
        }
    }
    return true;
}
