// The numbers a family's Create sets, each given with the line its script
// sets it on, so that one routine of the family runs every Create in the
// order of its lines.
#pragma once

#include "game/Module/GameLayer.h"

#include <algorithm>
#include <initializer_list>

// A number on a line; line 0: not set.
struct StatLine
{
    int32_t line = 0;
    double value = 0;
};
// An own variable set to a number.
struct NumberLine
{
    int32_t line;
    const GameOwnSlot& var;
    double value;
};
using NumberLines = std::initializer_list<NumberLine>;

// The last of lines and of the lines of numbers.
inline int32_t Stats_LastLine(NumberLines numbers, std::initializer_list<int32_t> lines)
{
    int32_t last = std::max(lines);
    for (const NumberLine& number : numbers) last = std::max(last, number.line);
    return last;
}

// The numbers set on line.
inline void Stats_SetNumbers(GameFunction& f, NumberLines numbers, int32_t line)
{
    for (const NumberLine& number : numbers)
        if (number.line == line) { f.Line(line); f.me[number.var] = number.value; }
}
