/*
 * Ends the game after a script exception that nothing caught. HandleUncaughtException gives a
 * callable handler the thrown value through RunHandler and exits with its converted result,
 * without showing the original error. With no such handler it shows the text built by
 * UncaughtException_Text and exits with 1.
 */
#include "runtime/code/UncaughtException.h"

#include "base/console/ErrorHooks.h"
#include "base/console/ReportError.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqTSLException.h"

RValue g_UnhandledExceptionHandler = {{0}, 0, VALUE_UNSET};

namespace {

constexpr size_t kRowWidth = 92;

int32_t RunHandler(const ZqTSLException& thrown)
{
    ScopedValue result;
    // The result starts at 1, so a handler call that leaves it untouched still gives a failing
    // exit code.
    RValue_FromReal(&result.value, 1.0);
    ScopedValue argument;
    thrown.ScriptValue(&argument.value);
    RValue* args[1] = {&argument.value};
    ZqObjectBase* global = Variable_GlobalObject();
    CallMethodValue(global, global, &result.value, 1, &g_UnhandledExceptionHandler, args);
    // The conversion of the handler's result must not report anything.
    g_ErrorsSilenced = 1;
    return RValue_ToInt32(&result.value);
}

} // namespace

std::string UncaughtException_Text(const ZqTSLException& thrown)
{
    if (thrown.IsError()) {
        // The row ends in its own newline, but nothing is put between the message and the closing
        // row.
        const std::string row = std::string(kRowWidth, '#') + "\n";
        std::string text = row + thrown.LongMessage() + row;
        for (const std::string& line : thrown.StackTrace())
            text += line + "\n";
        return text;
    }
    ScopedTextBuilder builder;
    TextBuilder_AppendValue(&builder.builder, &thrown.m_value);
    return std::string(TextBuilder_Text(&builder.builder)) + "\n";
}

void HandleUncaughtException(const ZqTSLException& thrown)
{
    const ErrorHooks& errors = HookTable<ErrorHooks>::Current();
    if (JS_IsCallable(&g_UnhandledExceptionHandler)) {
        // Stays 1 when the handler throws, because the assignment below is then never reached.
        int32_t exitCode = 1;
        try {
            exitCode = RunHandler(thrown);
        } catch (const ZqTSLException& inner) {
            // An error inside the handler itself ends the game as uncaught.
            errors.show(UncaughtException_Text(inner).c_str(), true);
        }
        errors.endProcess(exitCode);
    }
    errors.show(UncaughtException_Text(thrown).c_str(), true);
    errors.endProcess(1);
}
