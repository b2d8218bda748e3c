// The native exception that carries a thrown script value up to the
// script's catch block (translated try blocks are C++ try blocks). A runtime
// error raised through ReportError also carries its details: the message,
// the long report text, the script it was raised in, the line and the stack
// trace, innermost first.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <string>
#include <vector>

class ZqTSLException
{
public:
    // A value thrown by script code.
    explicit ZqTSLException(const RValue* value);
    // A runtime error. The thrown value is the message text.
    ZqTSLException(const char* message, const char* longMessage, const char* script, int32_t line,
                   std::vector<std::string> stackTrace);
    ZqTSLException(const ZqTSLException& other);
    ZqTSLException& operator=(const ZqTSLException& other);
    ~ZqTSLException();

    bool IsError() const { return m_isError; }
    const char* Message() const { return m_message.c_str(); }
    const char* LongMessage() const { return m_longMessage.c_str(); }
    const char* Script() const { return m_script.c_str(); }
    int32_t Line() const { return m_line; }
    const std::vector<std::string>& StackTrace() const { return m_stackTrace; }

    // The value a script's catch receives: for a runtime error the exception
    // struct, made here (errors caught by native code never need it); for a
    // thrown value a copy of it. out must be uninitialised storage.
    void ScriptValue(RValue* out) const;

    // The thrown value; for a runtime error its message text.
    RValue m_value;

private:
    bool m_isError = false;
    std::string m_message;
    std::string m_longMessage;
    std::string m_script;
    int32_t m_line = 0;
    std::vector<std::string> m_stackTrace;
};

// Makes the exception struct in out (uninitialised storage): members
// "message", "longMessage" and "script" (null texts give empty strings),
// "line" and "stacktrace" (an array of the count stack texts, innermost
// first). The stack texts are memory-managed blocks: each is freed here and
// its slot set to null.
void ZqTSLException_Create(RValue* out, const char* message, const char* longMessage, const char* script,
                           int32_t line, char** stackLines, int32_t count);
