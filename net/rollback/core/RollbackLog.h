// The session library's diagnostic log and its assertion report. The log is
// off unless the environment variable "ggpo_log" is set; "ggpo_log_file"
// sends it to "log-<pid>.log" in the working directory instead of standard
// output.
#pragma once

#include <cstdint>

// True when the variable exists and holds a non-zero decimal integer or
// "true" in any case.
bool Rollback_EnvFlag(const char* name);
void Rollback_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Forgets the log's destination so that the next line reads the environment
// again.
void Rollback_LogReset();

// Logs "Assertion: <expression> @ <file>:<line> (pid:<pid>)", writes it to
// standard error, shows it in a box where someone can see one, and ends the
// process with a failure code.
[[noreturn]] void Rollback_AssertFailed(const char* expression, const char* file, int32_t line);

#define ROLLBACK_ASSERT(expression) ROLLBACK_ASSERT_AS(expression, #expression)

// The report names the condition as the text says, for a condition whose
// data is held differently here.
#define ROLLBACK_ASSERT_AS(expression, text)                                                                           \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            Rollback_AssertFailed(text, __FILE__, __LINE__);                                                           \
    } while (false)
