// Bytecode scripts that reach sequence objects the way game code does:
// members read and written on an object passed as an argument, and the
// sequence builtins called by name.
#pragma once

#include "animation/Builtins_Sequences.h"
#include "runtime/code/CCode.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "tools/bytecode/BytecodeStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace seqscript
{
// Builtin variable names ("visible") keep their builtin ids, as the
// properties of the sequence classes do.
inline int32_t VariableId(std::string_view name)
{
    const std::string text(name);
    const int32_t builtin = Variable_BuiltIn_Find(text.c_str());
    return builtin >= 0 ? builtin : Code_Variable_FindAlloc_Slot_From_Name(nullptr, text.c_str());
}

// The listing's result, run with the arguments.
inline TestValue Run(const std::string& listing, std::vector<RValue> args)
{
    BytecodeStrings strings;
    BytecodeNames names;
    names.stringIndex = [&strings](std::string_view text) { return strings.Intern(text); };
    names.functionIndex = [](std::string_view name) {
        int32_t id = -1;
        return Function_Find(std::string(name).c_str(), id) ? id : -1;
    };
    names.variableId = VariableId;
    const AssembledCode assembled = Bytecode_Assemble(listing, names);
    EXPECT_EQ(assembled.error, "") << listing;
    std::unique_ptr<CCode> code = Bytecode_NewCode(assembled.bytes, "test", static_cast<int32_t>(args.size()));
    TestValue result;
    result.v.kind = VALUE_UNDEFINED;
    VMExec(code.get(), nullptr, nullptr, result.get(), nullptr, static_cast<int>(args.size()), args.data());
    return result;
}

// object.name, or object.name[index].
inline TestValue Read(ZqObjectBase* object, const std::string& name)
{
    return Run("push.v $argument0$ #-15\npush.v $" + name + "$ #-9\nret.v", {*Object(object).get()});
}

inline TestValue ReadAt(ZqObjectBase* object, const std::string& name, int32_t index)
{
    return Run("push.v $argument0$ #-15\npush.i.i " + std::to_string(index) + "\npush.v $" + name +
                   "$[] #-9\nret.v",
               {*Object(object).get()});
}

// object.name = value.
inline void Write(ZqObjectBase* object, const std::string& name, const TestValue& value)
{
    Run("push.v $argument1$ #-15\npush.v $argument0$ #-15\npop.v.v $" + name + "$ #-9\nexit.i",
        {*Object(object).get(), *value.get()});
}

// builtin(argument).
inline TestValue Call(const std::string& builtin, const TestValue& argument)
{
    return Run("push.v $argument0$ #-15\ncall.i " + builtin + " #1\nret.v", {*argument.get()});
}

// Registers the sequence builtins in the function table once (it outlives
// the tests).
inline void RegisterSequenceBuiltins()
{
    for (const DrawingBuiltin& row : Builtins_SequenceTable())
    {
        int32_t id = 0;
        if (!Function_Find(row.name, id))
            Function_Add(row.name, row.function, row.argumentCount, 0);
    }
}
} // namespace seqscript
