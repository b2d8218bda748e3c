// Helpers for tests of script values: owned test values, arrays that the
// test deletes itself (no collector runs in unit tests), and the capture
// of reported script errors.
#pragma once

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/RValue.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ZqTSLException.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A value owned by the test; copies take references like script copies.
class TestValue
{
public:
    TestValue()
    {
        v.flags = 0;
        RValue_InitUnset(&v);
    }
    TestValue(const TestValue& other) { RValue_CopyConstruct(&v, &other.v); }
    TestValue& operator=(const TestValue& other)
    {
        RValue_Assign(&v, &other.v);
        return *this;
    }
    ~TestValue() { RValue_Destroy(&v); }

    RValue* operator->() { return &v; }
    const RValue* operator->() const { return &v; }
    RValue* get() { return &v; }
    const RValue* get() const { return &v; }

    RValue v;
};

inline TestValue Raw(uint32_t kind, int64_t payload)
{
    TestValue t;
    t.v.v64 = payload;
    t.v.kind = kind;
    return t;
}
inline TestValue Num(double d)
{
    TestValue t;
    RValue_FromReal(&t.v, d);
    return t;
}
inline TestValue Bool(bool b)
{
    TestValue t;
    RValue_FromBool(&t.v, b);
    return t;
}
inline TestValue BoolPayload(double d)
{
    TestValue t;
    t.v.real = d;
    t.v.kind = VALUE_BOOL;
    return t;
}
inline TestValue Int32(int32_t i)
{
    TestValue t;
    t.v.v64 = 0;
    t.v.v32 = i;
    t.v.kind = VALUE_INT32;
    return t;
}
inline TestValue Int64(int64_t i) { return Raw(VALUE_INT64, i); }
inline TestValue Ref(int32_t i)
{
    TestValue t = Int32(i);
    t.v.kind = VALUE_REF;
    return t;
}
inline TestValue Ptr(const void* p) { return Raw(VALUE_PTR, static_cast<int64_t>(reinterpret_cast<uintptr_t>(p))); }
inline TestValue Undefined() { return Raw(VALUE_UNDEFINED, 0); }
inline TestValue Unset() { return Raw(VALUE_UNSET, 0); }
inline TestValue Str(const char* text)
{
    TestValue t;
    RValue_InitString(&t.v, text);
    return t;
}
// A string value with no record at all.
inline TestValue NullRecordString() { return Raw(VALUE_STRING, 0); }
// A string value whose record has no text.
inline TestValue NullTextString()
{
    TestValue t;
    RValue_InitString(&t.v, nullptr);
    return t;
}
inline TestValue Object(ZqObjectBase* object) { return Raw(VALUE_OBJECT, static_cast<int64_t>(reinterpret_cast<uintptr_t>(object))); }

// Arrays and objects made by a test, deleted when the owner goes away.
// Declare the owner before the values that hold its arrays.
class TestObjects
{
public:
    TestObjects() = default;
    TestObjects(const TestObjects&) = delete;
    TestObjects& operator=(const TestObjects&) = delete;
    // Elements are released while every array still lives, since arrays
    // may hold each other; then the objects go.
    ~TestObjects()
    {
        for (CInstanceBase* object : m_objects)
        {
            auto* array = dynamic_cast<RefDynamicArrayOfRValue*>(object);
            for (int32_t i = 0; array != nullptr && i < array->Length(); ++i)
            {
                RValue_Destroy(array->ElementAt(i));
                RValue_InitUnset(array->ElementAt(i));
            }
        }
        for (CInstanceBase* object : m_objects)
            delete object;
    }

    TestValue Array(std::initializer_list<TestValue> elements)
    {
        RefDynamicArrayOfRValue* array = Array_New();
        Track(array);
        array->m_length = static_cast<int32_t>(elements.size());
        if (array->m_length > 0)
            array->m_pElements = static_cast<RValue*>(
                MemoryManager::Alloc(elements.size() * sizeof(RValue), __FILE__, __LINE__, true));
        int32_t i = 0;
        for (const TestValue& e : elements)
            RValue_CopyConstruct(array->ElementAt(i++), e.get());
        // The value adopts the array's first reference.
        return Raw(VALUE_ARRAY, static_cast<int64_t>(reinterpret_cast<uintptr_t>(array)));
    }

    void Track(CInstanceBase* object) { m_objects.push_back(object); }

private:
    std::vector<CInstanceBase*> m_objects;
};

// The text of the script error that f reports, or "" when it reports none.
template <typename F>
std::string ReportedError(F&& f)
{
    try
    {
        f();
    }
    catch (const ZqTSLException& e)
    {
        return e.IsError() ? e.Message() : RValue_GetStringText(&e.m_value);
    }
    return {};
}

// Runs f with errors silenced; returns whether an error was raised. Both
// flags are put back: a raised flag left behind would keep the CleanUp
// events of later tests from running.
template <typename F>
bool RaisedWhileSilenced(F&& f)
{
    const uint8_t silenced = g_ErrorsSilenced;
    const uint8_t raised = g_ErrorRaised;
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    f();
    const bool raisedNow = g_ErrorRaised != 0;
    g_ErrorsSilenced = silenced;
    g_ErrorRaised = raised;
    return raisedNow;
}

// Same kind, and the same payload as that kind reads it.
inline ::testing::AssertionResult SameValue(const RValue* actual, const RValue* expected)
{
    const uint32_t kind = RValue_GetKind(actual);
    if (kind != RValue_GetKind(expected))
        return ::testing::AssertionFailure() << "kind " << kind << ", expected " << RValue_GetKind(expected);
    switch (kind)
    {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (actual->real == expected->real || (std::isnan(actual->real) && std::isnan(expected->real)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "payload " << actual->real << ", expected " << expected->real;
    case VALUE_STRING:
        if (strcmp(RValue_GetStringText(actual), RValue_GetStringText(expected)) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "text \"" << RValue_GetStringText(actual) << "\", expected \""
                                             << RValue_GetStringText(expected) << "\"";
    case VALUE_INT32:
    case VALUE_REF:
        if (actual->v32 == expected->v32)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "payload " << actual->v32 << ", expected " << expected->v32;
    default:
        if (actual->v64 == expected->v64)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "payload " << actual->v64 << ", expected " << expected->v64;
    }
}
