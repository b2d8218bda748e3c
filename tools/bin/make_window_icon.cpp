// Writes the runner's window icon from the demo game's art: make_window_icon
// OUTPUT (a PNG file; the build puts it beside the runner as icon.png).
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "runner/layerhooks/LayerHooks.h"
#include "tools/common/ToolMain.h"
#include "tools/demogame/DemoScreenArt.h"

#include <fstream>

namespace {

bool Write(const char* path)
{
    const DemoScreenSprite icon = DemoScreenArt_Icon();
    uint64_t size = 0;
    uint8_t* png = PNG_Encode(icon.frames[0].data(), icon.width, icon.height, &size);
    if (png == nullptr)
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png), static_cast<std::streamsize>(size));
    MemoryManager::Free(png);
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    return ToolMain_WriteOne(argc, argv, "make_window_icon",
                             "usage: make_window_icon OUTPUT\n"
                             "Writes the runner's window icon (a PNG drawn from the demo game's art).\n",
                             &Write);
}
