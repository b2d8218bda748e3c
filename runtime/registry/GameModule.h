// The game module's records through which the runner binds the translated
// game functions: variable and function slots (the runner writes their
// ids) and the code table of native functions by code index.
#pragma once

#include <cstdint>

struct StackTraceFrame;

struct VariableSlotRecord
{
    const char* name;
    int32_t id; // -1 until resolved
};

struct FunctionSlotRecord
{
    const char* name;
    int32_t id; // -1 until resolved
};

// function is a TSLScriptFunction when the name starts with "tsl_Script" or
// "tsl_GlobalScript", else a TSLEventFunction.
struct CodeTableEntry
{
    const char* name;
    void* function;
    FunctionSlotRecord* slot; // null when none
};

struct GameModuleDescriptor
{
    const uint8_t* embeddedImage = nullptr;
    uint32_t embeddedSize = 0;
    int32_t globalVariableCount = 0;
    int32_t instanceVariableCount = 0;
    int32_t codeCount = 0;
    VariableSlotRecord** variableSlots = nullptr; // null-terminated
    FunctionSlotRecord** functionSlots = nullptr; // null-terminated
    CodeTableEntry* codeTable = nullptr;          // codeCount entries
    StackTraceFrame** stackTraceRoot = nullptr;
};

// The bound game module; null when the game's code is bytecode.
extern GameModuleDescriptor* g_pGameModule;
