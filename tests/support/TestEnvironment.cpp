// Compiled into every test executable: tests that draw or play sound run for
// real on the headless drivers, and fixtures find the source and build trees.
// Values already set in the environment win, except the temporary folder,
// the save area and the shader cache, which are the test process's own.
// Every test runs as with a loaded game: the variable tables exist, so
// script errors are thrown as script exceptions instead of ending the
// process.
#include "base/console/ReportError.h"
#include "runtime/code/Code_Variable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Every test process keeps its temporary files in one folder of its own and
// removes it when it ends, so a death test's child that exits before its
// scoped folder goes, or a runner started by a test, leaves nothing behind.
// Children find the folder through TMPDIR and BM_TEST_TMPDIR; only the
// process that made it removes it. Saves go there too, never to the user's
// own save area.
class TestTemporaryRoot
{
public:
    TestTemporaryRoot()
    {
        if (std::getenv("BM_TEST_TMPDIR") != nullptr)
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "bmtests-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        m_owner = getpid();
        setenv("BM_TEST_TMPDIR", m_path.c_str(), 1);
        setenv("TMPDIR", m_path.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
    }
    ~TestTemporaryRoot()
    {
        if (m_path.empty() || getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestTemporaryRoot(const TestTemporaryRoot&) = delete;
    TestTemporaryRoot& operator=(const TestTemporaryRoot&) = delete;

private:
    std::string m_path;
    pid_t m_owner = 0;
};

struct TestEnvironment
{
    TestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("BM_SOURCE_DIR", BM_SOURCE_DIR, 0);
        setenv("BM_BINARY_DIR", BM_BINARY_DIR, 0);
        // No shader cache in the user's home: its writer thread would also
        // outlive the test in the sanitizer build, where the driver stays
        // loaded until the leak check at exit.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    }

    TestTemporaryRoot temporaryRoot;
};

const TestEnvironment s_testEnvironment;

// Before every test, so that a test which unloads a game or leaves an error
// raised leaves the next one as it would find a fresh process.
class VariableTablesListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        g_ErrorsSilenced = 0;
        g_ErrorRaised = 0;
    }
};

const bool s_variableTables = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new VariableTablesListener);
    return true;
}();

} // namespace
