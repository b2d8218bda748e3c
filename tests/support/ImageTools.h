// Test helpers around the command-line image tools (ImageMagick, netpbm,
// libjpeg-turbo, giflib, pngcheck, bzip2): a scratch folder, running a tool,
// and reading the netpbm files that serve as the independent decoder output.
#pragma once

#include "tests/support/ScopedTempDir.h"

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its files.
class ImageScratchDir : public ScopedTempDir
{
public:
    std::string Path(const std::string& name) const { return *this / name; }
};

// Runs a shell command line built by the test itself; its exit status.
int ImageTool_Run(const std::string& command);

bool ImageTool_ReadFile(const std::string& path, std::vector<uint8_t>* bytes);
bool ImageTool_WriteFile(const std::string& path, const void* data, size_t size);

// A netpbm image: P4 (bits, 1 = black), P5, P6 or P7 (PAM), samples row by
// row with `depth` samples per pixel.
struct ImageToolPicture
{
    int width = 0;
    int height = 0;
    int depth = 0;
    uint32_t maxval = 0;
    std::vector<uint32_t> samples;
};

bool ImageTool_ReadNetpbm(const std::string& path, ImageToolPicture* picture);

// 8-bit RGBA of a netpbm picture: grey spread to RGB, a missing alpha 255,
// deeper samples scaled to 0..255 with rounding. When a separate alpha
// picture is given (a P4 mask: black = transparent, or a grey map), it
// supplies the alpha.
std::vector<uint8_t> ImageTool_ToRGBA8(const ImageToolPicture& picture, const ImageToolPicture* alpha = nullptr);

// Writes 8-bit RGB as a binary PPM (P6).
bool ImageTool_WritePPM(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
