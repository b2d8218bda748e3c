// The drawing fixture with builtin groups registered into an emptied table,
// in a loaded game, where reported errors become script exceptions.
#pragma once

#include "runtime/code/Code_Variable.h"
#include "runtime/registry/Code_Function.h"
#include "tests/graphics/backend/DrawingFixture.h"

template <void (*... Register)()>
class BuiltinGroupFixture : public DrawingFixture
{
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        Function_Clear();
        (Register(), ...);
    }
    void TearDown() override
    {
        Function_Clear();
        DrawingFixture::TearDown();
    }
};
