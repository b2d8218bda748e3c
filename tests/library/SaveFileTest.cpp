/*
 * Checks writing of save files and the secure map save and load that share their folder. The
 * fixture points XDG_DATA_HOME at a temporary folder, sets its own project name and resets the
 * save area, so relative names land under SaveTest in that folder. The tests write through
 * LoadSave_WriteSaveFile or ds_map_secure_save, then read back with a plain stream or
 * ds_map_secure_load. The project name is global, so TearDown puts it back.
 */
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Builtins_DsMapSecure.h"
#include "tests/support/DsTestSupport.h"
#include "tests/support/ScopedTempDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
char* TestMachineId()
{
    // The array size counts the terminator, so the copy is a complete C string. It is handed to
    // the caller and not freed here.
    static const char id[] = "save-file-test-machine";
    auto* text = static_cast<char*>(MemoryManager::Alloc(sizeof(id), __FILE__, __LINE__, false));
    std::memcpy(text, id, sizeof(id));
    return text;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save area of its own under a temporary data folder.
class SaveFile : public DsTest
{
protected:
    void SetUp() override
    {
        DsTest::SetUp();
        m_savedProject = g_GameHeader.projectName;
        g_GameHeader.projectName = "SaveTest";
        // By now both inputs are in place: m_env was set when the fixture was constructed, before
        // SetUp, and the project name just above.
        SaveArea_Reset();
        DsSecure_SetMachineIdSource(TestMachineId);
    }
    void TearDown() override
    {
        DsSecure_SetMachineIdSource(nullptr);
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
        DsTest::TearDown();
    }

    fs::path Area() const { return m_data.Path() / "SaveTest"; }

    // Must stay declared before m_env, whose initializer reads m_data.Path(); members are built in
    // declaration order.
    ScopedTempDir m_data;
    ScopedEnv m_env{"XDG_DATA_HOME", m_data.Path().c_str()};

private:
    const char* m_savedProject = nullptr;
};

TEST_F(SaveFile, WritesTheWholeFileCreatingFolders)
{
    // The zero byte in the middle shows that the length decides how much is written, not a
    // terminator.
    const char bytes[] = {'a', '\0', 'b', 'c'};
    ASSERT_TRUE(LoadSave_WriteSaveFile("slots/one/data.bin", bytes, 4, nullptr));
    EXPECT_EQ(ReadFile(Area() / "slots/one/data.bin"), std::string(bytes, 4));
    // A second write replaces the file, also with fewer bytes or none.
    ASSERT_TRUE(LoadSave_WriteSaveFile("slots/one/data.bin", "z", 1, nullptr));
    EXPECT_EQ(ReadFile(Area() / "slots/one/data.bin"), "z");
    // A null pointer is accepted with length 0, but refused with length 3 in the next test.
    ASSERT_TRUE(LoadSave_WriteSaveFile("slots/one/data.bin", nullptr, 0, nullptr));
    EXPECT_TRUE(fs::exists(Area() / "slots/one/data.bin"));
    EXPECT_EQ(fs::file_size(Area() / "slots/one/data.bin"), 0u);
}

TEST_F(SaveFile, FailuresAreReported)
{
    // A folder already holds this name, so no file can be written there.
    fs::create_directories(Area() / "folder");
    EXPECT_FALSE(LoadSave_WriteSaveFile("folder", "x", 1, nullptr));
    EXPECT_FALSE(LoadSave_WriteSaveFile("", "x", 1, nullptr));
    EXPECT_FALSE(LoadSave_WriteSaveFile("neg.bin", "x", -1, nullptr));
    EXPECT_FALSE(LoadSave_WriteSaveFile("null.bin", nullptr, 3, nullptr));
    EXPECT_FALSE(fs::exists(Area() / "neg.bin"));
    EXPECT_FALSE(fs::exists(Area() / "null.bin"));
}

TEST_F(SaveFile, SecureMapRoundTripsThroughTheSaveArea)
{
    const double m = CallDsReal(ds_map_create, {});
    CallDs(ds_map_add, {Num(m), Str("hero"), Str("Kesh")});
    CallDs(ds_map_add, {Num(m), Str("score"), Num(4200)});
    EXPECT_EQ(CallDsReal(ds_map_secure_save, {Num(m), Str("progress.dat")}), 0);
    const fs::path file = Area() / "progress.dat";
    ASSERT_TRUE(fs::exists(file));

    const double loaded = CallDsReal(ds_map_secure_load, {Str("progress.dat")});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(loaded)}), 2);
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(loaded), Str("hero")}).get(), Str("Kesh").get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(loaded), Str("score")}).get(), Num(4200).get()));

    // One changed byte of the payload is refused, as is a missing file.
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 90u);
    // Choosing between two letters guarantees a different byte whatever stood there; the size
    // check above makes index 90 valid.
    bytes[90] = bytes[90] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(LoadSave_WriteSaveFile("progress.dat", bytes.data(), static_cast<int32_t>(bytes.size()), nullptr));
    EXPECT_EQ(CallDsReal(ds_map_secure_load, {Str("progress.dat")}), -1);
    EXPECT_EQ(CallDsReal(ds_map_secure_load, {Str("missing.dat")}), -1);
}
} // namespace
