// Calling the library's builtins by name through the builtin table, as game
// code does, with the maths and miscellaneous groups registered into an
// emptied table for the life of a test.
#pragma once

#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "library/builtins/Builtins_Library.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/registry/Code_Function.h"
#include "tests/support/ValueTestSupport.h"

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

class LibraryTable
{
public:
    LibraryTable()
    {
        // A loaded game, where reported errors become script exceptions.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        Function_Clear();
        Builtins_RegisterMath();
        Builtins_RegisterMisc();
    }
    ~LibraryTable() { Function_Clear(); }
    LibraryTable(const LibraryTable&) = delete;
    LibraryTable& operator=(const LibraryTable&) = delete;
};

// The format and store switches for the life of a test.
class FormatAndStore
{
public:
    FormatAndStore(bool format2, uint8_t store) : m_format2(g_fFormat2), m_store(g_fStorePlatform)
    {
        g_fFormat2 = format2;
        g_fStorePlatform = store;
    }
    ~FormatAndStore()
    {
        g_fFormat2 = m_format2;
        g_fStorePlatform = m_store;
    }
    FormatAndStore(const FormatAndStore&) = delete;
    FormatAndStore& operator=(const FormatAndStore&) = delete;

private:
    bool m_format2;
    uint8_t m_store;
};

// The result of the named builtin (starting undefined) with shallow copies
// of the arguments, as the call protocol passes them.
inline TestValue CallBuiltin(const char* name, std::initializer_list<TestValue> args, ZqObjectBase* self = nullptr,
                             ZqObjectBase* other = nullptr)
{
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, id)) << name;
    TestValue result = Undefined();
    if (id < 0)
        return result;
    std::vector<RValue> raw;
    for (const TestValue& a : args)
        raw.push_back(a.v);
    raw.resize(raw.size() + 1); // a valid pointer even without arguments
    // Named as a call by index names it, for the argument getters' errors.
    const char* const outerName = g_pCurrentBuiltinName;
    g_pCurrentBuiltinName = g_pBuiltinFunctions[id].name;
    try
    {
        g_pBuiltinFunctions[id].function(result.v, self, other, static_cast<int>(args.size()), raw.data());
    }
    catch (...)
    {
        g_pCurrentBuiltinName = outerName;
        throw;
    }
    g_pCurrentBuiltinName = outerName;
    return result;
}

// The number the builtin returned; NaN (and a failure) for any other kind.
inline double CallReal(const char* name, std::initializer_list<TestValue> args)
{
    TestValue r = CallBuiltin(name, args);
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_REAL) << name;
    return RValue_GetKind(r.get()) == VALUE_REAL ? r->real : std::nan("");
}
