/*
 * Runs shell commands and turns netpbm files into pictures a test can compare.
 * ImageTool_ReadNetpbm loads the whole file and chooses the header layout by the character after
 * the P; ReadPam takes over for P7. The offset just past the header then goes to ReadSamples, or
 * to ReadBits for packed bits. A picture keeps its own depth and maxval until ImageTool_ToRGBA8
 * scales it to four bytes per pixel.
 */
#include "tests/support/ImageTools.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

int ImageTool_Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be unpacked; a shell ended
    // by a signal has no exit code and yields -1.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool ImageTool_ReadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool ImageTool_WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

namespace
{

// Reads the next header token of a P4/P5/P6 file, skipping whitespace and
// comments.
bool NextToken(const std::vector<uint8_t>& b, size_t* pos, std::string* token)
{
    token->clear();
    while (*pos < b.size())
    {
        if (b[*pos] == '#')
        {
            while (*pos < b.size() && b[*pos] != '\n')
                ++*pos;
        }
        else if (std::isspace(b[*pos]))
            ++*pos;
        else
            break;
    }
    // Stops on the whitespace after the token without consuming it. Callers rely on this: they
    // pass pos + 1 to skip exactly one byte after the header, since a sample byte may itself look
    // like whitespace.
    while (*pos < b.size() && !std::isspace(b[*pos]))
        token->push_back(static_cast<char>(b[(*pos)++]));
    return !token->empty();
}

bool ReadSamples(const std::vector<uint8_t>& b, size_t pos, ImageToolPicture* p)
{
    const size_t count = size_t(p->width) * p->height * p->depth;
    const size_t bytesPer = p->maxval > 255 ? 2 : 1;
    if (b.size() - pos < count * bytesPer)
        return false;
    p->samples.resize(count);
    // Two-byte samples are stored high byte first: 0x01 0x02 reads as 258.
    for (size_t i = 0; i < count; ++i, pos += bytesPer)
        p->samples[i] = bytesPer == 2 ? uint32_t(b[pos]) << 8 | b[pos + 1] : b[pos];
    return true;
}

bool ReadPam(const std::vector<uint8_t>& b, size_t pos, ImageToolPicture* p)
{
    std::string key, value;
    for (;;)
    {
        if (!NextToken(b, &pos, &key))
            return false;
        if (key == "ENDHDR")
            break;
        // The value is read even for a key not handled below, such as TUPLTYPE, so that the next
        // read starts on a key again.
        if (!NextToken(b, &pos, &value))
            return false;
        if (key == "WIDTH")
            p->width = std::atoi(value.c_str());
        else if (key == "HEIGHT")
            p->height = std::atoi(value.c_str());
        else if (key == "DEPTH")
            p->depth = std::atoi(value.c_str());
        else if (key == "MAXVAL")
            p->maxval = static_cast<uint32_t>(std::atoi(value.c_str()));
    }
    return ReadSamples(b, pos + 1, p);
}

bool ReadBits(const std::vector<uint8_t>& b, size_t pos, ImageToolPicture* p)
{
    // Each row is padded to whole bytes: a width of 10 takes 2 bytes.
    const size_t rowBytes = (size_t(p->width) + 7) / 8;
    if (b.size() - pos < rowBytes * p->height)
        return false;
    p->samples.resize(size_t(p->width) * p->height);
    for (int y = 0; y < p->height; ++y)
    {
        for (int x = 0; x < p->width; ++x)
        {
            // The leftmost pixel is the top bit: x = 10 tests byte 1 of the row with mask 0x20.
            const bool black = b[pos + y * rowBytes + x / 8] & (0x80 >> (x % 8));
            p->samples[size_t(y) * p->width + x] = black ? 0 : 1;
        }
    }
    return true;
}

} // namespace

bool ImageTool_ReadNetpbm(const std::string& path, ImageToolPicture* p)
{
    std::vector<uint8_t> b;
    if (!ImageTool_ReadFile(path, &b) || b.size() < 3 || b[0] != 'P')
        return false;
    const char kind = static_cast<char>(b[1]);
    size_t pos = 2;
    if (kind == '7')
        return ReadPam(b, pos, p);
    std::string token;
    if (!NextToken(b, &pos, &token))
        return false;
    p->width = std::atoi(token.c_str());
    if (!NextToken(b, &pos, &token))
        return false;
    p->height = std::atoi(token.c_str());
    // P4 headers carry no maxval, so the bits follow the height directly and the range is fixed at
    // 0 to 1.
    if (kind == '4')
    {
        p->depth = 1;
        p->maxval = 1;
        return ReadBits(b, pos + 1, p);
    }
    if (!NextToken(b, &pos, &token))
        return false;
    p->maxval = static_cast<uint32_t>(std::atoi(token.c_str()));
    p->depth = kind == '6' ? 3 : 1;
    // Other kinds, such as the text form P3, end in false here, with the picture's size fields
    // already overwritten.
    return (kind == '5' || kind == '6') && ReadSamples(b, pos + 1, p);
}

std::vector<uint8_t> ImageTool_ToRGBA8(const ImageToolPicture& p, const ImageToolPicture* alpha)
{
    // Adding half of maxval rounds to nearest: 32768 of 65535 gives 128, where plain division
    // would give 127. The product is 64-bit because a large sample times 255 can exceed 32 bits.
    auto scale = [](uint32_t v, uint32_t maxval) { return uint8_t((uint64_t(v) * 255 + maxval / 2) / maxval); };
    const size_t pixels = size_t(p.width) * p.height;
    std::vector<uint8_t> out(pixels * 4);
    for (size_t i = 0; i < pixels; ++i)
    {
        const uint32_t* s = &p.samples[i * p.depth];
        // With two samples per pixel the second is alpha, so grey must repeat s[0] rather than
        // read s[1].
        const bool grey = p.depth < 3;
        out[i * 4 + 0] = scale(s[0], p.maxval);
        out[i * 4 + 1] = scale(grey ? s[0] : s[1], p.maxval);
        out[i * 4 + 2] = scale(grey ? s[0] : s[2], p.maxval);
        out[i * 4 + 3] = p.depth == 2 || p.depth == 4 ? scale(s[p.depth - 1], p.maxval) : 255;
        // Replaces the picture's own alpha. The same pixel index is used for both, so the alpha
        // picture needs at least as many pixels.
        if (alpha != nullptr)
            out[i * 4 + 3] = scale(alpha->samples[i * alpha->depth], alpha->maxval);
    }
    return out;
}

bool ImageTool_WritePPM(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height)
{
    std::string data = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    // The bytes are appended as given, so rgb must hold width * height * 3 of them to match the
    // header.
    data.append(rgb.begin(), rgb.end());
    return ImageTool_WriteFile(path, data.data(), data.size());
}
