// Console objects: every runner log line goes through one of the three
// process-wide consoles. The main consoles print to standard output (and to
// the "-output"/"-debugoutput" files); the debug console is silent until
// "-debugoutput" makes it live.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

struct tagIConsole
{
    virtual ~tagIConsole() = default;
    virtual bool IsEnabled() { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole : public tagIConsole
{
public:
    explicit TConsole(uint8_t fileChoice) : m_fileChoice(fileChoice) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);

private:
    void* m_reserved = nullptr;
    uint8_t m_fileChoice; // 1: the "-debugoutput" file, 0: the "-output" file
};

class DummyConsole : public tagIConsole
{
public:
    void Output(const char*, ...) override {}
};

// Accumulates text into a growing buffer; the error paths compose their
// multi-line messages with it.
class TErrStreamConsole : public tagIConsole
{
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    // Appends and returns where the new text starts in the buffer.
    const char* Append(const char* format, va_list args);
    const char* Text() const { return m_text; }
    uint32_t Length() const { return m_length; }

private:
    char* m_text;
    uint32_t m_capacity;
    uint32_t m_length = 0;
};

// What the main consoles read from the command line and the game header.
struct ConsoleSettings
{
    bool outputDebugString = false; // "-outputdebugstring"
    std::string outputFile;         // "-output" file, empty when not given
    std::string debugOutputFile;    // "-debugoutput" file, empty when not given
    bool headerFormat2 = false;     // the header's format-2 flag
};
extern ConsoleSettings g_ConsoleSettings;

extern tagIConsole* g_pMainConsole;       // failures and important notes
extern tagIConsole* g_pSecondMainConsole; // game preparation steps
extern tagIConsole* g_pDebugConsole;      // start-up trace, silent by default

// "-debugoutput": the debug console becomes a live console appending to the
// "-debugoutput" file.
void Console_EnableDebugOutput();
