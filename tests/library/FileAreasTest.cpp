/*
 * Checks how a file name becomes a path in the game folder or in the user's save area, and how
 * whole-file reads, writes and folder helpers behave. The fixture builds both areas in a temporary
 * tree, points the environment, the game file setting and the project name at them, and works from
 * the game folder. Tests mostly go through two helpers that return the resolved path, or an empty
 * string for a refused name. These settings are process-wide, so the old values are put back after
 * a test.
 */
#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/files/PathWhitelist.h"
#include "base/files/SaveArea.h"
#include "base/files/Support_FileM.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "base/threads/JobManager_Startup.h"
#include "library/files/TempDirectory.h"
#include "runtime/buffers/Buffer_Async.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// The working folder belongs to the whole process, so other threads see the change too. Nested
// objects must end in reverse order, as scopes do, or the wrong folder would be left in place.
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const fs::path& folder) : m_saved(fs::current_path()) { fs::current_path(folder); }
    ~ScopedWorkingFolder() { fs::current_path(m_saved); }

private:
    fs::path m_saved;
};

// A home folder with the user's data folder in it, a game folder beside it
// holding the game data file, and the game folder as the working folder.
class FileAreas : public ::testing::Test
{
protected:
    // The folders come first because changing into a missing game folder would throw. Old settings
    // are saved before they are overwritten, and the save area is reset once the new project name
    // is in place.
    void SetUp() override
    {
        fs::create_directories(Game());
        fs::create_directories(Root() / "home" / "data");
        m_savedGameFile = g_RunnerSettings.gameFile;
        m_savedProject = g_GameHeader.projectName;
        g_RunnerSettings.gameFile = (Game() / "data.win").string();
        g_GameHeader.projectName = "Brawl";
        SaveArea_Reset();
        m_cwd = std::make_unique<ScopedWorkingFolder>(Game());
    }
    void TearDown() override
    {
        m_cwd.reset();
        g_RunnerSettings.gameFile = m_savedGameFile;
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
    }

    // Resolves links in the temporary path, so that expected strings have the same spelling as the
    // working folder reported by the system. The folder must exist, or fs::canonical throws.
    fs::path Root() const { return fs::canonical(m_root.Path()); }
    fs::path Game() const { return Root() / "game"; }
    std::string Save() const { return (Root() / "home" / "data" / "Brawl").string(); }

    // A refused name still returns 0 and shows only as an empty string, so the check for 0 holds
    // for refusals too. The buffer starts full of 'x' without a terminator, so the resolver itself
    // must write and end the text.
    static std::string Bundle(const std::string& name, int size = 2048)
    {
        std::vector<char> out(static_cast<size_t>(size), 'x');
        EXPECT_EQ(LoadSave_ResolveBundlePath(out.data(), size, name.c_str()), 0) << name;
        return out.data();
    }
    static std::string SavePath(const std::string& name)
    {
        char out[2048];
        EXPECT_EQ(LoadSave_ResolveSavePath(out, sizeof out, name.c_str()), 0) << name;
        return out;
    }

    // Must stay above the two environment guards: their values are built from its path, and
    // members are constructed in this order and destroyed in reverse.
    ScopedTempDir m_root;
    ScopedEnv m_home{"HOME", (m_root.Path() / "home").c_str()};
    ScopedEnv m_data{"XDG_DATA_HOME", (fs::canonical(m_root.Path()) / "home" / "data").c_str()};
    std::unique_ptr<ScopedWorkingFolder> m_cwd;

private:
    std::string m_savedGameFile;
    const char* m_savedProject = nullptr;
};

TEST_F(FileAreas, ResolverTable)
{
    const std::string g = Game().string();
    const std::string s = Save();
    const std::string r = Root().string();
    struct Case
    {
        std::string name;
        std::string bundle; // empty: refused
        std::string save;
    };
    // Dot parts are folded before a name is judged: "./a/./c/../b.ini" becomes a/b.ini, while
    // "a/../../escape.txt" becomes "../escape.txt" and is refused. An absolute name in the game
    // folder stays as it is for the bundle, but the save resolver moves the part below that
    // folder, options.ini, into the save area. A name already in the save area is kept by the save
    // resolver and refused by the bundle's.
    const Case cases[] = {
        {"a/b.ini", g + "/a/b.ini", s + "/a/b.ini"},
        {"a\\b.ini", g + "/a/b.ini", s + "/a/b.ini"},
        {"./a/./c/../b.ini", g + "/a/b.ini", s + "/a/b.ini"},
        {"BrawlmarkPlus.cfg", g + "/BrawlmarkPlus.cfg", s + "/BrawlmarkPlus.cfg"},
        {g + "/options.ini", g + "/options.ini", s + "/options.ini"},
        {s + "/slot.dat", "", s + "/slot.dat"},
        {"../escape.txt", "", ""},
        {"a/../../escape.txt", "", ""},
        {"../../../../../../etc/passwd", "", ""},
        {"/etc/passwd", "", ""},
        {r + "/gameX/f.txt", "", ""},        // shares the game folder's name prefix only
        {r + "/GAME/f.txt", "", ""},         // letter case counts
        {s + "/../other/f.txt", "", ""},     // folded out of the save area
        {s + "X/f.txt", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Bundle(c.name), c.bundle) << c.name;
        EXPECT_EQ(SavePath(c.name), c.save) << c.name;
    }
}

TEST_F(FileAreas, RefusalsNullsAndBufferSizes)
{
    {
        ConsoleCapture console(g_pMainConsole);
        EXPECT_EQ(SavePath("/etc/passwd"), "");
        EXPECT_EQ(console.Text(), "Error! not allowing file operation with filename '/etc/passwd'.\n");
    }

    char out[8] = "xxxxxxx";
    EXPECT_EQ(LoadSave_ResolveBundlePath(out, sizeof out, nullptr), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(LoadSave_ResolveSavePath(out, sizeof out, ""), -1);
    EXPECT_EQ(LoadSave_ResolveBundlePath(out, sizeof out, ""), 0);
    // A path that does not fit is refused, never cut.
    const std::string full = Game().string() + "/f.txt";
    // The size includes the closing zero: a path of 30 characters is refused with 30 bytes and
    // fits exactly in 31.
    EXPECT_EQ(Bundle("f.txt", static_cast<int>(full.size())), "");
    EXPECT_EQ(Bundle("f.txt", static_cast<int>(full.size()) + 1), full);
}

TEST_F(FileAreas, WhitelistsAndFreeAccess)
{
    const std::string picked = (Root() / "picked" / "Level.DAT").string();
    EXPECT_EQ(Bundle(picked), "");
    // A file entry matches whatever the letter case; a folder entry is a prefix.
    PathWhitelist_Add(BundleWhitelist, (Root() / "PICKED" / "level.dat").c_str(), false);
    EXPECT_EQ(Bundle(picked), picked);
    EXPECT_EQ(Bundle((Root() / "picked" / "other.dat").string()), "");
    const std::string folder = (Root() / "exports").string();
    EXPECT_FALSE(PathWhitelist_CoversDirectory(SaveWhitelist, (folder + "/x").c_str()));
    PathWhitelist_Add(SaveWhitelist, folder.c_str(), true);
    EXPECT_TRUE(PathWhitelist_CoversDirectory(SaveWhitelist, (folder + "/x").c_str()));
    EXPECT_EQ(SavePath(folder + "/x.txt"), folder + "/x.txt");
    EXPECT_EQ(SavePath((Root() / "EXPORTS" / "x.txt").string()), "");
    EXPECT_EQ(Bundle(folder + "/x.txt"), ""); // each resolver has its own list

    // Comes last, because from here on names outside both areas are accepted and the refusals
    // above would no longer hold.
    ScopedFreeFileAccess freeAccess;
    EXPECT_EQ(Bundle("/etc/hosts"), "/etc/hosts");
    EXPECT_EQ(SavePath("/etc/hosts"), "/etc/hosts");
}

TEST_F(FileAreas, AsyncGroupTempFolderOpensToTheSaveResolver)
{
    const std::string folder = (Root() / "staging").string();
    EXPECT_EQ(SavePath(folder + "/slot.dat"), "");
    RValue args[2];
    RValue_InitString(&args[0], "temprloc");
    RValue_InitString(&args[1], folder.c_str());
    RValue result;
    result.kind = VALUE_UNDEFINED;
    buffer_async_group_option(result, nullptr, nullptr, 2, args);
    // The arguments are destroyed before the path is tried again, so the setting must outlast
    // their text.
    RValue_Destroy(&args[0]);
    RValue_Destroy(&args[1]);
    EXPECT_EQ(SavePath(folder + "/slot.dat"), folder + "/slot.dat");
    EXPECT_EQ(Bundle(folder + "/slot.dat"), "");
}

TEST_F(FileAreas, WorkingFolderAboveTheSaveArea)
{
    // Started from the home folder: names in the save area stay as they are,
    // other names under the working folder go into the save area.
    ScopedWorkingFolder home(Root() / "home");
    // The save area also lies under this working folder, as data/Brawl. Treated like an ordinary
    // name, this one would end up at data/Brawl/slot.dat inside the save area.
    EXPECT_EQ(SavePath(Save() + "/slot.dat"), Save() + "/slot.dat");
    EXPECT_EQ(SavePath("notes.txt"), Save() + "/notes.txt");
    EXPECT_EQ(Bundle("notes.txt"), Game().string() + "/notes.txt");
}

TEST_F(FileAreas, WithoutAGameFileTheBundleHoldsNothing)
{
    g_RunnerSettings.gameFile.clear();
    EXPECT_EQ(Bundle("options.ini"), "");
    EXPECT_EQ(Bundle("/etc/passwd"), "");
    EXPECT_EQ(SavePath("options.ini"), Save() + "/options.ini");
}

TEST_F(FileAreas, WholeFileReadsAndWrites)
{
    std::ofstream(Game() / "empty.txt").close();
    std::ofstream(Game() / "both.txt") << "bundle";
    int32_t size = 77;
    uint8_t* block = LoadSave_ReadBundleFile("empty.txt", &size);
    // An empty file gives a real block with a zero byte after its 0 bytes of content, so null is
    // left to mean that nothing was read. The caller frees the block.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(block[0], 0);
    MemoryManager::Free(block);
    size = 77;
    EXPECT_EQ(LoadSave_ReadSaveFile("empty.txt", &size), nullptr);
    EXPECT_EQ(size, 77); // untouched when nothing was read

    EXPECT_TRUE(LoadSave_FileExists("both.txt"));
    EXPECT_FALSE(LoadSave_SaveFileExists("both.txt"));
    ASSERT_TRUE(LoadSave_WriteSaveFile("both.txt", "save", 4, nullptr));
    EXPECT_TRUE(LoadSave_SaveFileExists("both.txt"));
    block = LoadSave_ReadSaveFile("both.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), static_cast<size_t>(size)), "save");
    MemoryManager::Free(block);
    // Writes never leave the save area, whatever the name says.
    EXPECT_FALSE(LoadSave_WriteSaveFile("../escape.txt", "x", 1, nullptr));
    EXPECT_FALSE(fs::exists(Root() / "escape.txt"));
    // No temporary file stays behind a finished write.
    EXPECT_EQ(std::distance(fs::directory_iterator(Save()), fs::directory_iterator()), 1);

    EXPECT_TRUE(LoadSave_DeleteSaveFile("both.txt"));
    // With the save copy gone, a second delete fails instead of going on to the game folder's file
    // of the same name.
    EXPECT_FALSE(LoadSave_DeleteSaveFile("both.txt"));
    EXPECT_TRUE(fs::exists(Game() / "both.txt"));
}

// Shared by the callback and the waiting test. The plain fields are written before done is set and
// read after it is seen true; the atomic carries that order between threads.
struct AsyncResult
{
    std::atomic<bool> done{false};
    std::string bytes;
    bool missing = false;
};

// The callback owns the block, so it copies the bytes out before freeing it; null data means there
// was no file to read. Setting done must stay last, since the waiting test may then read the
// result and let it go out of scope.
void TakeAsyncResult(uint8_t* data, int32_t size, void* user)
{
    auto* result = static_cast<AsyncResult*>(user);
    result->missing = data == nullptr;
    if (data != nullptr)
        result->bytes.assign(reinterpret_cast<char*>(data), static_cast<size_t>(size));
    MemoryManager::Free(data);
    result->done = true;
}

TEST_F(FileAreas, AsynchronousBundleReadsResolveOnTheCaller)
{
    JobManager_Start();
    std::ofstream(Game() / "sprite.bin") << "pixels";
    // A null name or callback fails at once with false. The refused name "../escape.bin" below is
    // different: the call succeeds and the callback gets null data.
    EXPECT_FALSE(LoadSave_ReadBundleFileAsync(nullptr, TakeAsyncResult, nullptr));
    EXPECT_FALSE(LoadSave_ReadBundleFileAsync("sprite.bin", nullptr, nullptr));
    for (const char* name : {"sprite.bin", "../escape.bin"})
    {
        AsyncResult result;
        ASSERT_TRUE(LoadSave_ReadBundleFileAsync(name, TakeAsyncResult, &result));
        // The working folder changes at once; the name was resolved already.
        ScopedWorkingFolder elsewhere(Root());
        for (int i = 0; i < 30000 && !result.done; ++i) // a bound against a hang
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(result.done) << name;
        EXPECT_EQ(result.missing, std::string(name) != "sprite.bin") << name;
        EXPECT_EQ(result.bytes, std::string(name) == "sprite.bin" ? "pixels" : "") << name;
    }
}

TEST_F(FileAreas, FolderServices)
{
    const std::string deep = Root().string() + "/t/a/b/c";
    EXPECT_FALSE(Directory_CreatePath(""));
    EXPECT_TRUE(Directory_CreatePath((deep + "/").c_str()));
    EXPECT_TRUE(Directory_ExistsUtf8(deep.c_str()));
    EXPECT_TRUE(Directory_CreatePath(deep.c_str())); // already there
    std::ofstream(deep + "/f.txt") << "x";
    EXPECT_TRUE(File_IsRegularUtf8((deep + "/f.txt").c_str()));
    EXPECT_FALSE(File_IsRegularUtf8(deep.c_str()));
    EXPECT_FALSE(Directory_ExistsUtf8((deep + "/f.txt").c_str()));
    File_CreateParentDirectories((Root().string() + "/u/v/w.txt").c_str());
    EXPECT_TRUE(Directory_ExistsUtf8((Root().string() + "/u/v").c_str()));
    EXPECT_EQ(File_RenameUtf8((deep + "/f.txt").c_str(), (deep + "/g.txt").c_str()), 0);
    EXPECT_TRUE(File_ExistsUtf8((deep + "/g.txt").c_str()));

    // Removal takes the whole tree but never follows a link out of it.
    fs::create_directories(Root() / "keep");
    std::ofstream(Root() / "keep" / "k.txt") << "k";
    // The link lies inside the tree about to be removed and leads to a folder beside it, so
    // following it would delete k.txt.
    fs::create_directory_symlink(Root() / "keep", Root() / "t" / "a" / "link");
    Directory_DestroyUtf8((Root().string() + "/t").c_str());
    EXPECT_FALSE(fs::exists(Root() / "t"));
    EXPECT_TRUE(fs::exists(Root() / "keep" / "k.txt"));

    EXPECT_EQ(GetWorkingDirectoryUtf8(), Game().string());
}

TEST(TempDirectory, FromTheEnvironmentElseTmp)
{
    {
        // The closing slash is dropped from the stored path. This guard ends with its block,
        // before the next one for the same variable begins, so their changes do not overlap.
        ScopedEnv tmp("TMPDIR", "/var/tmp/");
        EXPECT_EQ(TempDirectory_Init(), "/var/tmp");
        EXPECT_EQ(TempDirectory_Get(), "/var/tmp");
    }
    ScopedEnv none("TMPDIR", nullptr);
    EXPECT_EQ(TempDirectory_Init(), "/tmp");
}
} // namespace
