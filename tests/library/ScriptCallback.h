// Script callbacks for the builtins that call back: a function value whose
// body is a test lambda, and the text form of values for comparing results.
#pragma once

#include "base/memory/MemoryManager.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/ValueText.h"
#include "tests/library/LibraryTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using CallbackBody = std::function<void(RValue& result, int argc, RValue* args)>;

inline std::vector<CallbackBody>& CallbackBodies()
{
    static std::vector<CallbackBody> s_bodies;
    return s_bodies;
}

template <int Slot>
void CallbackTrampoline(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    CallbackBodies()[Slot](result, argc, args);
}

// A function value running body; slot tells callbacks that are alive at
// the same time apart.
template <int Slot = 0>
TestValue Callback(CallbackBody body)
{
    if (CallbackBodies().size() <= Slot)
        CallbackBodies().resize(Slot + 1);
    CallbackBodies()[Slot] = std::move(body);
    return Object(JS_NewBuiltinFunction(&CallbackTrampoline<Slot>, 2, false));
}

// The text form of a value, as `string` gives it.
inline std::string TextOf(const RValue* value)
{
    char* start = static_cast<char*>(MemoryManager::Alloc(64, __FILE__, __LINE__, false));
    char* position = start;
    int32_t capacity = 64;
    *start = '\0';
    RValue_AppendToString(&position, &start, &capacity, value);
    std::string text(start, static_cast<size_t>(position - start));
    MemoryManager::Free(start);
    return text;
}
inline std::string TextOf(const TestValue& value) { return TextOf(value.get()); }
