// Calls builtins of the game-function group by name, as game code reaches
// them through the builtin table.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"
#include "tests/support/RegisteredBuiltin.h"
#include "world/builtins/Builtins_World.h"

#include <utility>
#include <vector>

// Fills the builtin table with the game group for as long as one object lives, and calls its
// entries by name through CallRegistered. The table is shared state that both the constructor and
// the destructor clear, so of two objects alive at once, the first to go would empty the table
// under the other.
class GameBuiltinCalls
{
public:
    GameBuiltinCalls()
    {
        Function_Clear();
        Builtins_RegisterGame();
    }
    ~GameBuiltinCalls() { Function_Clear(); }
    GameBuiltinCalls(const GameBuiltinCalls&) = delete;
    GameBuiltinCalls& operator=(const GameBuiltinCalls&) = delete;

    RValue Call(const char* name, ZqObjectBase* self, ZqObjectBase* other, std::vector<RValue> args) const
    {
        return CallRegistered(name, self, other, std::move(args));
    }

    double Number(const char* name, ZqObjectBase* self, std::vector<double> numbers) const
    {
        // The result is read as a real without a check of its kind.
        return Call(name, self, nullptr, Numbers(numbers)).real;
    }

    static std::vector<RValue> Numbers(const std::vector<double>& numbers)
    {
        std::vector<RValue> values(numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            RValue_FromReal(&values[i], numbers[i]);
        return values;
    }
};
