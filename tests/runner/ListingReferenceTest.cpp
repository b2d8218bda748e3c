// The reference for writing games in docs/ against what it describes: the
// instruction table of docs/listing.md names every instruction the
// assembler knows and nothing else, and each example assembles; its key
// names give the codes it says; docs/builtins.md lists exactly the builtins
// the assembler lets a game call, with their argument counts.
// BRAWLMARK_WRITE_REFERENCES=1 rewrites docs/builtins.md.
#include "runner/run/TestInput.h"
#include "runtime/code/VM_Listing.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeBuiltins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* const kListingPage = BM_SOURCE_DIR "/docs/listing.md";
const char* const kBuiltinsPage = BM_SOURCE_DIR "/docs/builtins.md";

std::string ReadText(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cells of each table row between "<!-- name -->" and "<!-- /name -->",
// the header and its rule left out; backticks are taken off the cells.
std::vector<std::vector<std::string>> MarkedTable(const std::string& page, const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    const size_t begin = page.find("<!-- " + name + " -->");
    const size_t end = page.find("<!-- /" + name + " -->");
    if (begin == std::string::npos || end == std::string::npos)
        return rows;
    std::istringstream lines(page.substr(begin, end - begin));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| ---", 0) == 0)
            continue;
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`')
                cell = cell.substr(1, cell.size() - 2);
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    if (!rows.empty())
        rows.erase(rows.begin()); // the header
    return rows;
}

// How many names of a b does not hold, and the first few; empty when none.
std::string NotIn(const std::set<std::string>& a, const std::set<std::string>& b)
{
    constexpr int kShown = 12;
    std::string text;
    int count = 0;
    for (const std::string& name : a)
        if (b.count(name) == 0 && ++count <= kShown)
            text += " " + name;
    return count == 0 ? text : std::to_string(count) + ":" + text + (count > kShown ? " ..." : "");
}

// The page as the registration makes it: every builtin by name, with its
// argument count.
std::string BuiltinsPage()
{
    const std::map<std::string, int32_t> sorted(Bytecode_Builtins().begin(), Bytecode_Builtins().end());
    std::string page = "# The builtins a game may call\n\n"
                       "Every builtin of the runner that a game's code may call (`call.i NAME #N`, docs/listing.md),\n"
                       "by name, with the number of arguments it takes: a call gives at least that many (more are\n"
                       "optional ones the builtin may read); \"any\" takes any number. Written from the runner's\n"
                       "registration by tests/runner/ListingReferenceTest.cpp (BRAWLMARK_WRITE_REFERENCES=1).\n\n"
                       "<!-- builtins -->\n| builtin | arguments |\n| --- | --- |\n";
    for (const auto& [name, arguments] : sorted)
        page += "| `" + name + "` | " + (arguments < 0 ? std::string("any") : std::to_string(arguments)) + " |\n";
    return page + "<!-- /builtins -->\n";
}

TEST(ListingReferenceTest, TheInstructionTableNamesEveryInstructionOfTheAssembler)
{
    std::set<std::string> known;
    for (const VMMnemonic& row : VMMnemonics)
        known.insert(row.name);
    known.insert(std::begin(VMBreakNames), std::end(VMBreakNames));
    std::set<std::string> documented;
    for (const std::vector<std::string>& row : MarkedTable(ReadText(kListingPage), "instructions"))
        documented.insert(row.front());
    EXPECT_EQ(NotIn(known, documented), "") << "instructions docs/listing.md does not describe";
    EXPECT_EQ(NotIn(documented, known), "") << "instructions docs/listing.md names that the assembler does not know";
}

TEST(ListingReferenceTest, EveryInstructionExampleAssembles)
{
    BytecodeNames names;
    names.stringIndex = [](std::string_view) { return 0u; };
    names.functionIndex = [](std::string_view name) {
        return Bytecode_Builtins().count(std::string(name)) != 0 ? 0 : -1;
    };
    names.functionArguments = [](std::string_view name) { return Bytecode_Builtins().at(std::string(name)); };
    names.variableId = [](std::string_view) { return 0; };
    const std::vector<std::vector<std::string>> rows = MarkedTable(ReadText(kListingPage), "instructions");
    ASSERT_GE(rows.size(), 30u) << kListingPage;
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 4u) << row.front();
        const std::string& example = row.back();
        // The examples that branch go to a label "done".
        const AssembledCode code = Bytecode_Assemble(example + "\ndone:\n", names);
        EXPECT_EQ(code.error, "") << example;
        // The example is of the instruction of its row.
        EXPECT_EQ(example.substr(0, example.find_first_of(". ")), row.front().substr(0, row.front().find('.')))
            << example;
    }
}

TEST(ListingReferenceTest, EveryKeyNameGivesItsCode)
{
    const std::vector<std::vector<std::string>> rows = MarkedTable(ReadText(kListingPage), "keys");
    ASSERT_GE(rows.size(), 30u) << kListingPage;
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 2u) << row.front();
        EXPECT_EQ(std::to_string(TestInput_KeyCode(row[0])), row[1]) << row[0];
    }
}

TEST(ListingReferenceTest, TheBuiltinsPageListsEveryBuiltinAGameMayCall)
{
    const std::string page = BuiltinsPage();
    if (std::getenv("BRAWLMARK_WRITE_REFERENCES") != nullptr)
        std::ofstream(kBuiltinsPage) << page;
    std::set<std::string> registered, documented;
    for (const auto& [name, arguments] : Bytecode_Builtins())
        registered.insert(name);
    for (const std::vector<std::string>& row : MarkedTable(ReadText(kBuiltinsPage), "builtins"))
        documented.insert(row.front());
    EXPECT_EQ(NotIn(registered, documented), "") << "builtins docs/builtins.md does not list";
    EXPECT_EQ(NotIn(documented, registered), "") << "builtins docs/builtins.md lists that the runner does not register";
    // The argument counts too.
    EXPECT_TRUE(ReadText(kBuiltinsPage) == page) << "docs/builtins.md differs from the registration; "
                                                    "BRAWLMARK_WRITE_REFERENCES=1 rewrites it";
}

} // namespace
