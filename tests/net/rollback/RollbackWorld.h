// A world for the rollback tests: objects (managed or not) and instances in
// a stand-in room, findable by id, with a variable table so that script
// errors are thrown; helpers to set and read their variables and to catch
// the errors the runner reports.
#pragma once

#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackSession.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/runner/EventTestWorld.h"
#include "tests/support/ScopedVariableTable.h"

#include <functional>
#include <string>

class RollbackWorld : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        m_table = std::make_unique<ScopedVariableTable>();
    }

    void TearDown() override
    {
        for (CInstance* instance : m_instances)
            Instance_IdTable().Delete(instance->m_id, instance);
        Rollback_Reset();
        RollbackInput_Clear();
        Rollback_Settings() = RollbackSettings{};
        m_table.reset();
        EventTestWorld::TearDown();
    }

    int32_t AddManagedObject()
    {
        const int32_t object = AddObject();
        Object_Find(object)->m_flags |= OBJECT_MANAGED;
        return object;
    }

    CInstance* Spawn(int32_t object, float x = 0.0f)
    {
        CInstance* instance = AddInstance(object);
        instance->m_x = x;
        Instance_IdTable().Insert(instance->m_id, instance);
        return instance;
    }

    static void SetReal(ZqObjectBase* owner, const char* name, double value)
    {
        owner->SetMemberReal(name, value, 7);
    }

    static void SetObject(ZqObjectBase* owner, const char* name, ZqObjectBase* object)
    {
        RValue v{};
        v.pObj = object;
        v.kind = VALUE_OBJECT;
        owner->SetMemberValue(name, &v, 7);
    }

    static ZqObjectBase* NewStruct()
    {
        RValue v{};
        ZqObjectBase* s = JS_NewPlainStruct(&v);
        return s;
    }

    static const RValue* Member(ZqObjectBase* owner, const char* name) { return owner->FindMemberByName(name); }

    static double Real(ZqObjectBase* owner, const char* name)
    {
        const RValue* v = Member(owner, name);
        return v != nullptr && (RValue_GetKind(v) == VALUE_REAL || RValue_GetKind(v) == VALUE_BOOL) ? v->real : -12345.0;
    }

    // The message of the error that the call reports; empty when none.
    static std::string ErrorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const ZqTSLException& e) {
            return e.Message();
        }
        return {};
    }

private:
    std::unique_ptr<ScopedVariableTable> m_table;
};
