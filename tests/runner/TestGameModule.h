// A small game-module descriptor for binding tests: named variable slots,
// function slots and code-table entries (each with or without a slot), all
// owned by the object and starting at id -1.
#pragma once

#include "runtime/registry/GameModule.h"

#include <string>
#include <utility>
#include <vector>

// The records, the lists and the descriptor point into this object's own strings and vectors.
// Those must therefore not be resized or changed after construction, and the object must outlive
// whatever uses its descriptor.
class TestGameModule
{
public:
    // With hasSlot false the table entry gets a null slot pointer, although a record is still kept
    // for it so that indexes match.
    struct Code
    {
        std::string name;
        bool hasSlot;
    };

    // The names are moved into the members before any slot is built, because the records keep
    // c_str() pointers into them.
    TestGameModule(int32_t globalCount, int32_t instanceCount, std::vector<std::string> variables,
                   std::vector<std::string> functions, std::vector<Code> code)
        : m_variableNames(std::move(variables)), m_functionNames(std::move(functions)), m_code(std::move(code))
    {
        MakeSlots(m_variableNames, m_variables, m_variableList);
        MakeSlots(m_functionNames, m_functions, m_functionList);

        // Sized once before the loop takes addresses; growing it later would move the records and
        // leave the table's pointers dangling.
        m_codeSlots.resize(m_code.size());
        for (size_t i = 0; i < m_code.size(); ++i) {
            m_codeSlots[i] = FunctionSlotRecord{m_code[i].name.c_str(), -1};
            m_codeTable.push_back(
                CodeTableEntry{m_code[i].name.c_str(), nullptr, m_code[i].hasSlot ? &m_codeSlots[i] : nullptr});
        }

        m_descriptor.globalVariableCount = globalCount;
        m_descriptor.instanceVariableCount = instanceCount;
        // Filled in only after the loops, since push_back may move a vector's storage and data()
        // has to be final.
        m_descriptor.codeCount = static_cast<int32_t>(m_codeTable.size());
        m_descriptor.variableSlots = m_variableList.data();
        m_descriptor.functionSlots = m_functionList.data();
        m_descriptor.codeTable = m_codeTable.data();
    }
    // A copy's descriptor and lists would still point into the original, so copying is ruled out.
    TestGameModule(const TestGameModule&) = delete;
    TestGameModule& operator=(const TestGameModule&) = delete;

    // The descriptor refers to the code table itself, so a function set later through SetFunction
    // is seen through this pointer too.
    GameModuleDescriptor* Descriptor() { return &m_descriptor; }
    // Gives code entry i its translated function.
    void SetFunction(size_t i, void* function) { m_codeTable[i].function = function; }
    int32_t VariableId(size_t i) const { return m_variables[i].id; }
    int32_t FunctionId(size_t i) const { return m_functions[i].id; }
    // Stays -1 for an entry without a slot, because its record is not reachable from the
    // descriptor.
    int32_t CodeSlotId(size_t i) const { return m_codeSlots[i].id; }

private:
    // Records named by names, id -1, and the null-terminated list of them.
    template <typename Record>
    static void MakeSlots(const std::vector<std::string>& names, std::vector<Record>& records,
                          std::vector<Record*>& list)
    {
        // Takes its full size before addresses are collected, for the same reason as the code
        // slots.
        records.resize(names.size());
        for (size_t i = 0; i < records.size(); ++i) {
            records[i] = Record{names[i].c_str(), -1};
            list.push_back(&records[i]);
        }
        // The null marks the end, as the descriptor is given no count for these lists. With no
        // names the list holds just this null.
        list.push_back(nullptr);
    }

    std::vector<std::string> m_variableNames;
    std::vector<std::string> m_functionNames;
    std::vector<Code> m_code;
    std::vector<VariableSlotRecord> m_variables;
    std::vector<VariableSlotRecord*> m_variableList;
    std::vector<FunctionSlotRecord> m_functions;
    std::vector<FunctionSlotRecord*> m_functionList;
    std::vector<FunctionSlotRecord> m_codeSlots;
    std::vector<CodeTableEntry> m_codeTable;
    GameModuleDescriptor m_descriptor;
};
