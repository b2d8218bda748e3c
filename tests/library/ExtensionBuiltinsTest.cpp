// The extension queries of a game without extension packages.
#include "platform/extension/Builtins_Extension.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class ExtensionBuiltins : public ::testing::Test
{
protected:
    LibraryTable m_table;
};

TEST_F(ExtensionBuiltins, NoPackageExistsAndEveryQueryIsUndefined)
{
    EXPECT_EQ(CallReal("extension_exists", {Str("Steamworks")}), 0.0);
    // Even the count is undefined, not 0, so a caller has to check that the extension exists
    // before using it as a number.
    for (const char* name : {"extension_get_version", "extension_get_options", "extension_get_option_count",
                             "extension_get_option_names"})
        EXPECT_EQ(RValue_GetKind(CallBuiltin(name, {Str("Steamworks")}).get()), VALUE_UNDEFINED) << name;
    EXPECT_EQ(RValue_GetKind(CallBuiltin("extension_get_option_value", {Str("Steamworks"), Str("appid")}).get()),
              VALUE_UNDEFINED);

    RValue value{};
    // Starts from a real number, so the undefined found afterwards must have been written by the
    // call.
    RValue_FromReal(&value, 5.0);
    // The same answer from the C++ side, without going through the builtin by name.
    ExtensionOption_GetValue(&value, "Steamworks", "appid");
    EXPECT_EQ(RValue_GetKind(&value), VALUE_UNDEFINED);
}

TEST_F(ExtensionBuiltins, AWrongArgumentCountIsAnErrorNamingTheBuiltin)
{
    // Both directions are covered: too few arguments, and for extension_get_version one too many.
    const struct
    {
        const char* name;
        // The argument list does not own its values; they live as long as cases, the local it is
        // initialized in, so an entry must not be copied out to outlive it.
        std::initializer_list<TestValue> args;
        const char* error;
    } cases[] = {
        {"extension_exists", {}, "extension_exists() - requires one argument to be passed in"},
        {"extension_get_version", {Str("a"), Str("b")}, "extension_get_version() - requires one argument to be passed in"},
        {"extension_get_option_count", {}, "extension_get_option_count() - requires one argument to be passed in"},
        {"extension_get_option_names", {}, "extension_get_option_names() - requires one argument to be passed in"},
        {"extension_get_options", {}, "extension_get_options() - requires one argument to be passed in"},
        {"extension_get_option_value", {Str("a")}, "extension_get_option_value() - requires two arguments to be passed in"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportedError([&] { CallBuiltin(c.name, c.args); }), c.error) << c.name;
}

} // namespace
