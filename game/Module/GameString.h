// A string literal of the game's code as a ready-made value: built once
// before the runner starts over the literal's own text (marked static, never
// copied or freed), shared by every use within one source unit (declare it
// at file scope there), and released at process exit. Code copies it into
// variables, arguments and results; a copy adds a reference to the record.
#pragma once

#include "runtime/code/RValue.h"

class GameString
{
public:
    explicit GameString(const char* text)
    {
        m_value.flags = 0;
        RValue_InitConstString(&m_value, text);
    }
    ~GameString() { RValue_Free(&m_value); }
    GameString(const GameString&) = delete;
    GameString& operator=(const GameString&) = delete;

    const RValue& Value() const { return m_value; }

private:
    RValue m_value;
};
