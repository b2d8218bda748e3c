// Runs assembled listings through the interpreter: a code object over the
// bytecode, with string operands interned in a string table of the test's own.
#pragma once

#include "runner/Runner/GameData_Strings.h"
#include "runtime/Code/CCode.h"
#include "runtime/Code/Code_Variable.h"
#include "runtime/Code/VM_Interpreter.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class BytecodeStrings
{
public:
    uint32_t Intern(std::string_view text)
    {
        for (uint32_t i = 0; i < m_texts.size(); ++i)
            if (m_texts[i] == text)
                return i;
        m_texts.emplace_back(text);
        Publish();
        return static_cast<uint32_t>(m_texts.size() - 1);
    }

private:
    // The table's layout: u32 offsets, each at a u32 length, the text and a zero.
    void Publish()
    {
        m_image.clear();
        m_offsets.clear();
        for (const std::string& text : m_texts)
        {
            const auto at = static_cast<uint32_t>(m_image.size());
            m_offsets.resize(m_offsets.size() + 4);
            std::memcpy(&m_offsets[m_offsets.size() - 4], &at, 4);
            const auto length = static_cast<uint32_t>(text.size());
            m_image.resize(at + 4 + length + 1);
            std::memcpy(&m_image[at], &length, 4);
            std::memcpy(&m_image[at + 4], text.c_str(), length + 1);
        }
        g_Strings.count = static_cast<uint32_t>(m_texts.size());
        g_Strings.offsets = m_offsets.data();
        g_Strings.image = m_image.data();
    }

    std::vector<std::string> m_texts;
    std::vector<uint8_t> m_image;
    std::vector<uint8_t> m_offsets;
};

class BytecodeBlock
{
public:
    explicit BytecodeBlock(std::string_view listing, int32_t argumentCount = 0)
    {
        BytecodeNames names;
        names.stringIndex = [this](std::string_view text) { return m_strings.Intern(text); };
        names.variableId = [](std::string_view name) {
            return Code_Variable_FindAlloc_Slot_From_Name(nullptr, std::string(name).c_str());
        };
        const AssembledCode assembled = Bytecode_Assemble(listing, names);
        EXPECT_EQ(assembled.error, "");
        m_code = Bytecode_NewCode(assembled.bytes, "test", argumentCount);
    }

    ~BytecodeBlock() { g_Strings = {}; }

    // The block's result (undefined when it returns nothing).
    RValue Run(std::vector<RValue> args = {})
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(m_code.get(), nullptr, nullptr, &result, nullptr, static_cast<int>(args.size()), args.data());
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
