/*
 * Loads the window icon by reading the whole PNG into memory, sizing a pixel buffer from its
 * header and decoding into it.
 */
#include "platform/window/WindowIcon.h"

#include "graphics/textures/ImagePNG.h"
#include "host/paths/HostPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

std::string Window_IconPath()
{
    return (std::filesystem::path(HostPaths_ExecutablePath()).parent_path() / "icon.png").string();
}

bool Window_LoadIcon(HostWindow* window)
{
    std::ifstream file(Window_IconPath(), std::ios::binary);
    // A file that cannot be opened gives an empty vector, caught below.
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0, height = 0;
    if (png.empty() || !PNG_GetSize(png.data(), static_cast<uint32_t>(png.size()), &width, &height) || width <= 0 ||
        height <= 0)
        return false;
    // Four bytes per pixel, so 32x32 needs 4096; the cast makes the product size_t.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    if (!PNG_DecodeInto(png.data(), static_cast<uint32_t>(png.size()), rgba.data(), rgba.size(), &width, &height, false))
        return false;
    return HostWindow_SetIcon(window, rgba.data(), width, height);
}
