// Game code calls builtins by index, and the index is the registration
// position: the whole table, name and argument count in index order, must
// stay exactly as recorded. BRAWLMARK_WRITE_REFERENCES=1 rewrites the record.
#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "runner/registration/Code_Registration.h"
#include "runtime/registry/Code_Function.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kRecordPath = BM_SOURCE_DIR "/tests/runner/data/BuiltinIndexTable.txt";

// One line per index: "<index> <name> <argument count>".
std::vector<std::string> RegisteredTable()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        lines.push_back(std::to_string(i) + " " + g_pBuiltinFunctions[i].name + " " +
                        std::to_string(g_pBuiltinFunctions[i].argumentCount));
    return lines;
}

std::vector<std::string> RecordedTable()
{
    std::vector<std::string> lines;
    std::ifstream in(kRecordPath);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every group in, the native-library and second-format builtins too.
class BuiltinIndexTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedFormat2 = g_fFormat2;
        m_savedStore = g_fStorePlatform;
        g_fFormat2 = true;
        g_fStorePlatform = 0;
        ::testing::internal::CaptureStdout();
        InitTSLFunctions();
        ::testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        Function_Clear();
        g_fFormat2 = m_savedFormat2;
        g_fStorePlatform = m_savedStore;
    }

    bool m_savedFormat2 = false;
    uint8_t m_savedStore = 0;
};

TEST_F(BuiltinIndexTableTest, EveryBuiltinKeepsItsRecordedIndexAndArgumentCount)
{
    const std::vector<std::string> table = RegisteredTable();
    if (std::getenv("BRAWLMARK_WRITE_REFERENCES") != nullptr) {
        std::ofstream out(kRecordPath);
        for (const std::string& line : table)
            out << line << '\n';
    }
    const std::vector<std::string> recorded = RecordedTable();
    ASSERT_FALSE(recorded.empty()) << kRecordPath;
    for (size_t i = 0; i < table.size() && i < recorded.size(); ++i)
        ASSERT_EQ(table[i], recorded[i]) << "first difference at index " << i;
    EXPECT_EQ(table.size(), recorded.size());
}

} // namespace
