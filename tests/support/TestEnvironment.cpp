// Compiled into every test executable: tests that draw or play sound run for
// real on the headless drivers, and fixtures find the source and build trees.
// Values already set in the environment win. Every test runs as with a
// loaded game: the variable tables exist, so script errors are thrown as
// script exceptions instead of ending the process.
#include "runtime/Code/Code_Variable.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct TestEnvironment
{
    TestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("BM_SOURCE_DIR", BM_SOURCE_DIR, 0);
        setenv("BM_BINARY_DIR", BM_BINARY_DIR, 0);
    }
};

const TestEnvironment s_testEnvironment;

class VariableTablesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Code_Variable_Init(0, 0, 0); }
};

::testing::Environment* const s_variableTables = ::testing::AddGlobalTestEnvironment(new VariableTablesEnvironment);

} // namespace
