// A console that keeps what is printed to it, and a scope that puts one in
// place of a runner console (g_pMainConsole, g_pDebugConsole ...).
#pragma once

#include "base/console/Console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

class CapturingConsole : public tagIConsole
{
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

class ConsoleCapture
{
public:
    explicit ConsoleCapture(tagIConsole*& console) : m_slot(console), m_previous(console) { m_slot = &m_capture; }
    ~ConsoleCapture() { m_slot = m_previous; }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::string& Text() const { return m_capture.text; }

private:
    tagIConsole*& m_slot;
    tagIConsole* m_previous;
    CapturingConsole m_capture;
};
