// A test with a game of its own: a game data file in a bundle folder and a
// save area under a temporary user data folder, and the builtin table
// emptied for the group under test (registered by the test's SetUp).
#pragma once

#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "runtime/registry/Code_Function.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/ScopedTempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class GameFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Bundle());
        m_savedGameFile = g_RunnerSettings.gameFile;
        m_savedProject = g_GameHeader.projectName;
        g_RunnerSettings.gameFile = (Bundle() / "data.win").string();
        g_GameHeader.projectName = "FolderTest";
        SaveArea_Reset();
        Function_Clear();
    }
    void TearDown() override
    {
        g_RunnerSettings.gameFile = m_savedGameFile;
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
    }

    std::filesystem::path Bundle() const { return m_root.Path() / "game"; }
    std::filesystem::path Area() const { return m_root.Path() / "data" / "FolderTest"; }
    // The string result of a builtin (a failure for any other kind).
    static std::string Text(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue r = CallBuiltin(name, args);
        EXPECT_EQ(RValue_GetKind(r.get()), VALUE_STRING) << name;
        return RValue_GetStringText(r.get());
    }

    // A file's whole content; empty when it cannot be read.
    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes a file, creating its folders.
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    LibraryTable m_table;
    ScopedTempDir m_root;
    ScopedEnv m_data{"XDG_DATA_HOME", (m_root.Path() / "data").c_str()};

private:
    std::string m_savedGameFile;
    const char* m_savedProject = nullptr;
};
