// The maths builtin group.
#pragma once

void Builtins_RegisterMath();
