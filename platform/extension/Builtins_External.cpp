/*
 * Checks script arguments and passes them on to the native library functions. external_define
 * turns the type arguments into text flags and returns the index of the new definition. Scripts
 * hand that index back to external_call, which strips it off and forwards the remaining arguments.
 */
#include "platform/extension/Builtins_External.h"

#include "base/console/ReportError.h"
#include "library/builtins/LibraryBuiltin.h"
#include "platform/extension/NativeLibrary_Functions.h"

namespace
{
constexpr int32_t kMaxArguments = 16;
// Arguments before the argument types: library, function, convention,
// result type, argument count.
constexpr int kFixedArguments = 5;
// Only numbers fit the calls with more arguments than this.
constexpr int32_t kMaxMixedArguments = 4;
constexpr int32_t kTypeString = 1;

void F_ExternalDefine(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Without a fifth argument the count becomes -1, so args[4] is not read when it is absent.
    const int32_t count = argc > 4 ? Arg_GetInt32(args, 4) : -1;
    // The sum is made in 64 bits so that a huge count cannot overflow. Two declared arguments need
    // argc 7, and a negative count can never match.
    if (argc <= 4 || static_cast<int64_t>(argc) != static_cast<int64_t>(count) + kFixedArguments)
    {
        ReportError("Wrong number of arguments to external_define()");
        return;
    }
    if (count > kMaxArguments)
    {
        ReportError("DLL functions can have at most 16 arguments");
        return;
    }
    bool text[kMaxArguments] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t type = Arg_GetInt32(args, kFixedArguments + i);
        // Five arguments with one of type 1 are refused, while four such arguments pass.
        if (count > kMaxMixedArguments && type != 0)
        {
            ReportError("DLL functions with more than 4 arguments cannot have string arguments");
            return;
        }
        text[i] = type == kTypeString;
    }
    const char* file = Arg_GetString(args, 0);
    const char* name = Arg_GetString(args, 1);
    const int32_t convention = Arg_GetInt32(args, 2);
    const bool textResult = Arg_GetInt32(args, 3) == kTypeString;
    const int32_t index = DLL_Define(file, name, convention, count, text, textResult);
    // The index is written even when it is -1, so the script gets a value as well as the error.
    RValue_FromReal(&result, index);
    if (index == -1)
        ReportError("Error defining an external function.");
}

void F_ExternalCall(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    const int32_t index = argc > 0 ? Arg_GetInt32(args, 0) : -1;
    if (index < 0)
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    // The index itself is dropped: a call with an index and two values passes on argc 2.
    DLL_Call(self, other, index, argc - 1, args + 1, &result);
}

void F_ExternalFree(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args) { DLL_Free(Arg_GetString(args, 0)); }
} // namespace

void External_RegisterBuiltins()
{
    const LibraryBuiltinRow rows[] = {
        {"external_define", F_ExternalDefine, kLibraryAnyArgumentCount},
        {"external_call", F_ExternalCall, kLibraryAnyArgumentCount},
        {"external_free", F_ExternalFree, 1},
    };
    Library_AddRows(rows);
}
