#include "base/gamedata/GameData_Container.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace
{

// Only a regular file the format can address is read: a named pipe or a
// device is given up at once, without waiting in its open, and a file too
// large is never read.
TEST(GameDataContainer, ReadsOnlyRegularFilesTheFormatCanAddress)
{
    ScopedTempDir dir;
    const std::string bytes("FORM\0\0\0\0", 8);
    std::ofstream(dir / "game.win", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.win").close();
    ASSERT_EQ(mkfifo((dir / "pipe.win").c_str(), 0600), 0);
    std::ofstream(dir / "huge.win").close();
    std::filesystem::resize_file(dir / "huge.win", uintmax_t{CONTAINER_MAX_SIZE} + 1);
    struct Case
    {
        std::string path;
        bool read;
        std::string content;
    };
    const Case cases[] = {
        {dir / "game.win", true, bytes},  {dir / "empty.win", true, ""}, {dir / "pipe.win", false, ""},
        {"/dev/urandom", false, ""},      {dir / "huge.win", false, ""}, {dir.Path().string(), false, ""},
        {dir / "missing.win", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        uint32_t size = 99;
        uint8_t* image = Container_ReadFile(c.path.c_str(), size);
        EXPECT_EQ(image != nullptr, c.read);
        EXPECT_EQ(size, c.content.size());
        if (image != nullptr) {
            EXPECT_EQ(std::memcmp(image, c.content.data(), size), 0);
        }
        MemoryManager::Free(image);
    }
}

} // namespace
