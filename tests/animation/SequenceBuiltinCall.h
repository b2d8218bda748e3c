// Calls the sequence and curve builtins by name from their registration
// table, with the error a call raises (empty when none).
#pragma once

#include "animation/Builtins_Sequences.h"
#include "animation/sequences/Sequence_Load.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/PropertyObject.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace seqcall
{
// Runs the first table row whose name equals name, with no self or other object, and returns what
// it wrote into result. An exception raised by the builtin passes through; Error is the wrapper
// that catches it.
inline TestValue Call(const char* name, std::initializer_list<TestValue> args)
{
    TestValue result;
    for (const DrawingBuiltin& row : Builtins_SequenceTable())
        if (std::strcmp(row.name, name) == 0)
        {
            // The builtin takes its arguments as a count and a pointer to consecutive values, so
            // they are gathered into one vector first.
            std::vector<RValue> raw;
            for (const TestValue& a : args)
                raw.push_back(*a.get());
            row.function(*result.get(), nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
            return result;
        }
    // An unknown name marks the test as failed but does not stop it: the caller goes on with a
    // default value.
    ADD_FAILURE() << "no builtin " << name;
    return result;
}

// Reads the real field without looking at the kind, so it suits only builtins that return a real.
inline double Real(const char* name, std::initializer_list<TestValue> args)
{
    return Call(name, args)->real;
}

inline std::string Error(const char* name, std::initializer_list<TestValue> args)
{
    // Only a script exception becomes text; any other exception type leaves this function and
    // reaches the test framework.
    try {
        Call(name, args);
    } catch (const ZqTSLException& e) {
        return e.Message();
    }
    return "";
}

inline ZqObjectBase* ObjectOf(const TestValue& value)
{
    return RValue_GetKind(value.get()) == VALUE_OBJECT ? value->pObj : nullptr;
}

// A value that is not an array gives an empty vector, the same as an empty array does.
inline std::vector<double> Reals(const TestValue& value)
{
    std::vector<double> out;
    if (RValue_GetKind(value.get()) != VALUE_ARRAY)
        return out;
    for (int32_t i = 0; i < value->pArray->Length(); ++i)
        out.push_back(value->pArray->ElementAt(i)->real);
    return out;
}

// The accessor of a script-visible property on the object's prototype, or
// null when the class has no such property.
inline ZqObjectBase* Accessor(ZqObjectBase* object, const char* name)
{
    // Built-in variables are looked up first, so their names win over script variable slots. A
    // negative id from both lookups means the name is unknown.
    int32_t id = Variable_BuiltIn_Find(name);
    if (id < 0)
        id = Code_Variable_Find_Slot_From_Name(name);
    if (id < 0 || object->m_pPrototype == nullptr)
        return nullptr;
    // A plain member under that name counts as no property: only an accessor cell is returned.
    RValue* cell = object->m_pPrototype->FindMemberById(id);
    return cell != nullptr && Property_IsAccessor(cell) ? cell->pObj : nullptr;
}

inline bool HasProperty(ZqObjectBase* object, const char* name)
{
    return Accessor(object, name) != nullptr;
}

// A whole read of the property, or (index given) an element read.
inline TestValue Get(ZqObjectBase* object, const char* name)
{
    TestValue out;
    Property_Get(Accessor(object, name), object, out.get(), nullptr);
    return out;
}

inline TestValue GetAt(ZqObjectBase* object, const char* name, int64_t index)
{
    TestValue out;
    // The index travels as a script value behind a pointer, so it needs a named variable that
    // lives through the call; a null there means a whole read.
    TestValue i = Int64(index);
    Property_Get(Accessor(object, name), object, out.get(), i.get());
    return out;
}

// The default index writes the whole property and another one writes that element. Unlike the
// read, the index is passed here as a plain integer.
inline void Set(ZqObjectBase* object, const char* name, const TestValue& value, int32_t index = ARRAY_INDEX_WHOLE_VALUE)
{
    Property_Set(Accessor(object, name), object, value.get(), index);
}

// A new script array of the values.
inline TestValue ArrayOf(std::initializer_list<TestValue> items)
{
    TestValue value;
    RefDynamicArrayOfRValue* array = Array_New();
    for (const TestValue& item : items)
        array->Push(item.get());
    value->pArray = array;
    value->flags = 0;
    value->kind = VALUE_ARRAY;
    return value;
}

// Unlike ObjectOf, this does not check the kind of the elements, so the array must hold objects.
inline std::vector<ZqObjectBase*> Objects(const TestValue& value)
{
    std::vector<ZqObjectBase*> out;
    if (RValue_GetKind(value.get()) != VALUE_ARRAY)
        return out;
    for (int32_t i = 0; i < value->pArray->Length(); ++i)
        out.push_back(value->pArray->ElementAt(i)->pObj);
    return out;
}

// Empties the sequence and curve tables around each test.
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override { Sequence_FreeAll(); }
    void TearDown() override { Sequence_FreeAll(); }
};
} // namespace seqcall
