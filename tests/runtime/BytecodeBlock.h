// Runs assembled listings through the interpreter: a code object over the
// bytecode, with string operands interned in a string table of the test's own.
#pragma once

#include "base/console/ReportError.h"
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_RegisterBuiltins.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "tools/bytecode/BytecodeStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BytecodeBlock
{
public:
    explicit BytecodeBlock(std::string_view listing, int32_t argumentCount = 0)
    {
        BytecodeNames names;
        names.stringIndex = [this](std::string_view text) { return m_strings.Intern(text); };
        names.functionIndex = [](std::string_view name) {
            int32_t id = -1;
            return Function_Find(std::string(name).c_str(), id) ? id : -1;
        };
        names.variableId = [](std::string_view name) {
            return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
        };
        const AssembledCode assembled = Bytecode_Assemble(listing, names);
        EXPECT_EQ(assembled.error, "");
        m_code = Bytecode_NewCode(assembled.bytes, "test", argumentCount);
    }

    // The block's result (undefined when it returns nothing), run with self
    // as self and other as other (self when none is given).
    RValue Run(std::vector<RValue> args = {}, ZqObjectBase* self = nullptr, ZqObjectBase* other = nullptr)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(m_code.get(), self, other ? other : self, &result, nullptr, static_cast<int>(args.size()), args.data());
        m_args = std::move(args);
        return result;
    }

    CCode& Code() { return *m_code; }
    const std::vector<RValue>& Arguments() const { return m_args; }

private:
    BytecodeStrings m_strings;
    std::unique_ptr<CCode> m_code;
    std::vector<RValue> m_args;
};

// Scripts 0, 1, ... assembled from listings (with their argument counts)
// and published as the script table while the object lives.
class BytecodeScripts
{
public:
    BytecodeScripts() = default;
    ~BytecodeScripts() { g_Scripts = {}; }
    BytecodeScripts(const BytecodeScripts&) = delete;
    BytecodeScripts& operator=(const BytecodeScripts&) = delete;

    void Add(const std::vector<std::pair<std::string, int32_t>>& listings)
    {
        for (const auto& [listing, arguments] : listings)
        {
            m_blocks.push_back(std::make_unique<BytecodeBlock>(listing, arguments));
            m_scripts.push_back(std::make_unique<CScript>("script", 0));
            m_scripts.back()->m_pCode = &m_blocks.back()->Code();
            m_table.push_back(m_scripts.back().get());
        }
        g_Scripts.count = static_cast<int32_t>(m_table.size());
        g_Scripts.scripts = m_table.data();
    }

    CScript* Script(size_t i) { return m_scripts[i].get(); }

private:
    std::vector<std::unique_ptr<BytecodeBlock>> m_blocks;
    std::vector<std::unique_ptr<CScript>> m_scripts;
    std::vector<CScript*> m_table;
};

// Blocks run with the builtin variables, an empty variable table and the
// script-object runtime's internal builtins; errors are reported again after.
class BytecodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        // Prototypes made by other tests keep their members by variable id:
        // the table is made once, never replaced.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        int32_t id = 0;
        if (!Function_Find("@@NewObject@@", id))
            JS_RegisterBuiltins();
    }

    // Registers a test builtin unless an earlier test did: the function
    // table outlives the tests.
    static void AddBuiltinOnce(const char* name, TSLBuiltinFunction function, int32_t argumentCount)
    {
        int32_t id = 0;
        if (!Function_Find(name, id))
            Function_Add(name, function, argumentCount, 0);
    }

    void TearDown() override
    {
        Variable_BuiltIn_Free();
        g_ErrorsSilenced = 0;
        g_ErrorRaised = 0;
    }

    // The block's result as a real, -1 when it gives none.
    static double RunReal(const std::string& listing)
    {
        BytecodeBlock block(listing);
        RValue result = block.Run();
        const double value = RValue_GetKind(&result) == VALUE_REAL ? result.real : -1;
        RValue_Destroy(&result);
        return value;
    }

    // True when the block raised an error (run with errors silenced).
    static bool Fails(const std::string& listing)
    {
        g_ErrorsSilenced = 1;
        g_ErrorRaised = 0;
        BytecodeBlock block(listing);
        RValue result = block.Run();
        RValue_Destroy(&result);
        g_ErrorsSilenced = 0;
        return g_ErrorRaised != 0;
    }
};
