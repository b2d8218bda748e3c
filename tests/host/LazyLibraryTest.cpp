// Libraries opened on first use: a present one binds its functions, a
// missing library or function fails with what to install, and the outcome
// of the first load stands for every later one.
#include "host/loader/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{

// The fields bear the names of the library's functions, as LAZY_SYMBOL takes the struct and one
// name. Null marks a function that is not bound yet.
struct MathFunctions
{
    decltype(&::cos) cos = nullptr;
    decltype(&::hypot) hypot = nullptr;
};

TEST(LazyLibrary, APresentLibraryBindsEveryFunction)
{
    LazyLibrary library("libm.so.6", "libc6");
    MathFunctions f;
    std::string error;
    ASSERT_TRUE(library.Load({LAZY_SYMBOL(f, cos), LAZY_SYMBOL(f, hypot)}, error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_NE(f.cos, nullptr);
    // The two calls have different answers, 1 and 5, so a pointer stored in the wrong field would
    // show.
    EXPECT_DOUBLE_EQ(f.cos(0.0), 1.0);
    EXPECT_DOUBLE_EQ(f.hypot(3.0, 4.0), 5.0);
}

TEST(LazyLibrary, FailuresNameTheFileAndWhatToInstall)
{
    struct Case
    {
        const char* name;
        const char* soname;
        const char* symbol;
        const char* expected;
    };
    const Case cases[] = {
        {"missing library", "libbm-not-there.so.7", "cos", "libbm-not-there.so.7 cannot be loaded ("},
        {"missing function", "libm.so.6", "bm_not_a_function", "libm.so.6 has no function bm_not_a_function: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LazyLibrary library(c.soname, "libbm-package9");
        void* slot = nullptr;
        std::string error;
        EXPECT_FALSE(library.Load({LazySymbol{c.symbol, &slot}}, error));
        // rfind with position 0 finds the text only at the very start, so this asks for a prefix.
        // What follows the opening bracket comes from the system's loader and is not compared.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_NE(error.find("install the Debian package libbm-package9 (apt-get install libbm-package9"),
                  std::string::npos)
            << error;
    }
}

TEST(LazyLibrary, TheFirstOutcomeStandsForLaterLoads)
{
    LazyLibrary missing("libbm-not-there.so.7", "libbm-package9");
    void* slot = nullptr;
    std::string first, second;
    EXPECT_FALSE(missing.Load({LazySymbol{"cos", &slot}}, first));
    // The second load gets a fresh error string and must fill it with the same text, so a later
    // caller is told the reason as well.
    EXPECT_FALSE(missing.Load({LazySymbol{"cos", &slot}}, second));
    EXPECT_EQ(first, second);

    // Threads racing for the first use all see the functions bound.
    LazyLibrary present("libm.so.6", "libc6");
    MathFunctions f;
    std::vector<std::thread> threads;
    // Elements of char, not bool: vector<bool> packs several flags into one byte, and threads
    // writing neighbouring flags would race.
    std::vector<char> loaded(8, 0);
    for (size_t i = 0; i < loaded.size(); ++i)
        threads.emplace_back([&, i] {
            std::string error;
            // All threads bind into the same struct. The call of cos comes after a successful load
            // only, so a failed one gives 0 here and not a call through null.
            loaded[i] = present.Load({LAZY_SYMBOL(f, cos), LAZY_SYMBOL(f, hypot)}, error) && f.cos(0.0) == 1.0;
        });
    // The flags are read after all threads are joined, when no one writes them any more.
    for (std::thread& t : threads)
        t.join();
    for (char ok : loaded)
        EXPECT_TRUE(ok);
}

} // namespace
