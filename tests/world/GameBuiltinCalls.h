// Calls builtins of the game-function group by name, as game code reaches
// them through the builtin table.
#pragma once

#include "runner/Code/Code_Function.h"
#include "runtime/Code/RValue.h"
#include "world/Function/Builtins_World.h"

#include <gtest/gtest.h>

#include <vector>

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

    // The result starts as the number -1, so an untouched result shows.
    RValue Call(const char* name, ZqObjectBase* self, ZqObjectBase* other, std::vector<RValue> args) const
    {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, id)) << name;
        const char* found = nullptr;
        TSLBuiltinFunction function = nullptr;
        int32_t argumentCount = 0;
        Function_GetEntry(id, found, function, argumentCount);
        RValue result;
        RValue_FromReal(&result, -1.0);
        function(result, self, other, static_cast<int>(args.size()), args.data());
        return result;
    }

    double Number(const char* name, ZqObjectBase* self, std::vector<double> numbers) const
    {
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
