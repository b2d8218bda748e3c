/*
 * Counts references through local copies, one left undestroyed and one destroyed, and negates by
 * subtracting from zero.
 */
#include "game/Module/GameValue.h"

void GameValue_TakeReference(const RValue* v)
{
    RValue copy;
    RValue_CopyConstruct(&copy, v);
}

void GameValue_Drop(const RValue* v)
{
    RValue copy = *v;
    RValue_Destroy(&copy);
}

GameValue GameValue_Negate(RValue operand)
{
    return GameValue::Adopt(RValue_RealSubGeneral(0.0, &operand));
}
