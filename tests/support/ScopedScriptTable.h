// A script table of native scripts for a test's life: script i is named
// names[i] and runs functions[i] through its own code-table entry.
#pragma once

#include "runtime/registry/Script_Main.h"
#include "runtime/registry/GameModule.h"
#include "base/memory/VMString.h"
#include "base/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <vector>

class ScopedScriptTable
{
public:
    // Code indices start above every builtin index, where an index names a script by its code.
    static constexpr int32_t kFirstCodeIndex = 1000;

    ScopedScriptTable(const std::vector<const char*>& names, const std::vector<TSLScriptFunction>& functions)
    {
        EXPECT_LE(names.size(), functions.size());
        m_entries.reserve(names.size());
        g_Scripts.count = static_cast<int32_t>(names.size());
        g_Scripts.scripts = static_cast<CScript**>(
            MemoryManager::Alloc(sizeof(CScript*) * (names.size() + 1), __FILE__, __LINE__, true));
        g_Scripts.names =
            static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * (names.size() + 1), __FILE__, __LINE__, true));
        for (size_t i = 0; i < names.size() && i < functions.size(); ++i)
        {
            m_entries.push_back({names[i], reinterpret_cast<void*>(functions[i]), nullptr});
            g_Scripts.scripts[i] = new CScript(names[i], static_cast<int32_t>(kFirstCodeIndex + i));
            g_Scripts.scripts[i]->m_pEntry = &m_entries[i];
            g_Scripts.names[i] = VM_StrDup(names[i]);
        }
    }
    ~ScopedScriptTable()
    {
        for (int32_t i = 0; i < g_Scripts.count; ++i)
        {
            delete g_Scripts.scripts[i];
            VM_Free(g_Scripts.names[i]);
        }
        MemoryManager::Free(g_Scripts.scripts);
        MemoryManager::Free(g_Scripts.names);
        g_Scripts = ScriptTable{};
    }
    ScopedScriptTable(const ScopedScriptTable&) = delete;
    ScopedScriptTable& operator=(const ScopedScriptTable&) = delete;

private:
    std::vector<CodeTableEntry> m_entries;
};
