// The peer engine run side by side with the runner: a game for the `love`
// program (Debian package love, installed by scripts/setup --test) written
// into a temporary folder from Lua text, run on the same video driver and
// rasteriser threads as this process (it inherits the environment), and the
// one number it prints on its standard output read back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class LovePeer
{
public:
    // `main` is the game's main.lua; the window is width x height, unpaced,
    // without audio or joysticks.
    LovePeer(const std::string& main, int width, int height)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bmlove-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_folder = pattern;
        std::ofstream(m_folder / "conf.lua")
            << "function love.conf(t)\n"
            << "  t.window.width = " << width << "; t.window.height = " << height << "; t.window.vsync = 0\n"
            << "  t.modules.audio = false; t.modules.sound = false\n"
            << "  t.modules.joystick = false\n"
            << "end\n";
        std::ofstream(m_folder / "main.lua") << main;
    }
    ~LovePeer()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    LovePeer(const LovePeer&) = delete;
    LovePeer& operator=(const LovePeer&) = delete;

    // Where the game's files go (its main.lua may be written over).
    const std::filesystem::path& Folder() const { return m_folder; }

    // The number the game printed, or negative when love did not run or
    // printed none.
    double Run() const
    {
        if (m_folder.empty())
            return -1.0;
        FILE* pipe = popen(("love '" + m_folder.string() + "' 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return -1.0;
        double value = -1.0;
        if (std::fscanf(pipe, "%lf", &value) != 1)
            value = -1.0;
        return pclose(pipe) == 0 ? value : -1.0;
    }

    static constexpr const char* kMissing = "the love program did not run (scripts/setup --test installs it)";

private:
    std::filesystem::path m_folder;
};
