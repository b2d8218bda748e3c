// Consoles, memory, argument getters and value operations.
#include "platform/extension/ZqRunnerInterface.h"
#include "platform/extension/ZqRunnerInterface_Slots.h"

#include "base/console/Console.h"
#include "base/console/MessageBox.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/RValue.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ZqObjectBase.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Includes the closing zero, so a formatted text keeps at most 1023 characters.
constexpr size_t kShortText = 1024;

// Formats into a fixed buffer on the stack; longer text is cut off, where PrintOutput would keep
// it whole.
void PrintDebug(const char* format, ...)
{
    char text[kShortText];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes in as an argument, not as the format, so a percent sign in it is not
    // interpreted a second time.
    g_pDebugConsole->Output("%s", text);
}

// Formats twice, first to measure and then to write, so the length has no fixed limit. For "x=%d"
// with 42 the first pass gives 4, the string gets 4 characters and the second pass fills them.
void PrintOutput(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf uses up the list it is given, so the measuring pass needs a copy and leaves args
    // fresh for the writing pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error gives a negative length, which is turned into an empty string here.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra 1 is the place std::string keeps for its closing zero, which vsnprintf writes
    // there.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    g_pMainConsole->Output("%s", text.c_str());
}

void ShowMessage(const char* text)
{
    ShowMessageBox(text);
}

// Shares the 1024-byte limit of PrintDebug, and hands on text that is already formatted.
void RaiseError(const char* format, ...)
{
    char text[kShortText];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ReportError_Plain(text);
}

void* MemAlloc(size_t size)
{
    // The file and line recorded are those of this wrapper, so they do not show which extension
    // asked for the memory.
    return MemoryManager::Alloc(size, __FILE__, __LINE__, false);
}

void* MemRealloc(void* block, size_t size)
{
    return MemoryManager::ReAlloc(block, size, __FILE__, __LINE__);
}

void MemFree(void* block)
{
    MemoryManager::Free(block);
}

// The copy comes from MemoryManager, so it has to be released with mem_free and not with the C
// library's free. Null gives null.
char* MemStrdup(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // Counts the closing zero, so "abc" takes 4 bytes and memcpy brings the zero along.
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    std::memcpy(copy, text, size);
    return copy;
}

bool ArgBool(RValue* args, int i) { return Arg_GetBool(args, i); }
float ArgFloat(RValue* args, int i) { return Arg_GetFloat(args, i); }
double ArgReal(RValue* args, int i) { return Arg_GetReal(args, i); }
int32_t ArgInt32(RValue* args, int i) { return Arg_GetInt32(args, i); }
uint32_t ArgUInt32(RValue* args, int i) { return Arg_GetUInt32(args, i); }
int64_t ArgInt64(RValue* args, int i) { return Arg_GetInt64(args, i); }
void* ArgPointer(RValue* args, int i) { return Arg_GetPointer(args, i); }
int64_t ArgPointerOrNumber(RValue* args, int i) { return Arg_GetPointerOrNumber(args, i); }
const char* ArgString(RValue* args, int i) { return Arg_GetString(args, i); }

// Returns the argument itself, not a copy, when it is a struct. An object of the instance kind is
// refused like a number or a string would be.
RValue* ArgStruct(RValue* args, int i)
{
    RValue* v = &args[i];
    // The kind is tested first, because pObj has a meaning only for an object value.
    if (RValue_GetKind(v) == VALUE_OBJECT && v->pObj != nullptr && v->pObj->m_objectKind != OBJECT_KIND_INSTANCE)
        return v;
    // The index counts from 0 but the message from 1, so i = 0 is reported as argument 1. The
    // builtin's name can be null, in which case an empty text stands in for it.
    ReportError("%s argument %d incorrect type (%s) expecting a struct (object)",
                g_pCurrentBuiltinName != nullptr ? g_pCurrentBuiltinName : "", i + 1, RValue_KindName(v));
    return nullptr;
}

bool ValueToBool(RValue* v) { return RValue_ToBool(v); }
double ValueToReal(RValue* v) { return RValue_Real(v); }
int64_t ValueToInt64(RValue* v) { return RValue_ToInt64(v); }
int32_t ValueToInt32(RValue* v) { return RValue_ToInt32(v); }
uint32_t ValueHash(RValue* v) { return RValue_GetHash(v); }

intptr_t ValueToPointer(RValue* v) { return static_cast<intptr_t>(RValue_ToPointer(v)); }

void ArraySet(RValue* array, RValue* value, ZqObjectBase* owner, int index)
{
    RValue_ArraySetValue(array, value, owner, index);
}

void ArrayGet(RValue* out, RValue* array, ZqObjectBase* owner, int index, bool forWrite, bool grow)
{
    RValue_ArrayIndex(out, array, owner, index, forWrite, grow);
}

// The destination is emptied before the source is read, so the two must be different values, and
// the destination must already be a valid one.
void ValueCopy(RValue* destination, const RValue* source)
{
    RValue_Destroy(destination);
    RValue_CopyConstruct(destination, source);
}

int ValueKind(const RValue* v) { return static_cast<int>(RValue_GetKind(v)); }

int ValueFree(RValue* v)
{
    RValue_Destroy(v);
    // Marks the value as empty, so a later release or overwrite through this table does not meet
    // the old content again.
    v->kind = VALUE_UNDEFINED;
    return 0;
}

// The old content goes first, so text must not point into the string that v holds.
void ValueSetString(RValue* v, const char* text)
{
    RValue_Destroy(v);
    RValue_InitString(v, text);
}

// Replaces out with a new array holding count reals in their given order; a count of 0 or less
// leaves the array empty.
void ValueMakeRealArray(RValue* out, int count, const double* reals)
{
    RValue_Destroy(out);
    // Puts the array into out and also returns it, so the pushes below fill the caller's value
    // directly.
    RefDynamicArrayOfRValue* array = Array_NewResult(*out);
    for (int i = 0; i < count; ++i) {
        RValue element;
        RValue_FromReal(&element, reals[i]);
        array->Push(&element);
    }
}

const char* ValueKindName(const RValue* v) { return RValue_KindName(v); }

// Gives -1 for anything that is not an array, which keeps it apart from an empty array with length
// 0.
int ValueArrayLength(const RValue* v)
{
    return RValue_GetKind(v) == VALUE_ARRAY && v->pArray != nullptr ? v->pArray->Length() : -1;
}

} // namespace

// Covers only its own group of slots; the signatures above must match the slot types in the table,
// since the functions are assigned without casts.
void ZqRunnerInterface_FillRuntime(ZqRunnerInterface& t)
{
    t.print_debug = PrintDebug;
    t.print_output = PrintOutput;
    t.show_message_box = ShowMessage;
    t.raise_error = RaiseError;
    t.mem_alloc = MemAlloc;
    t.mem_realloc = MemRealloc;
    t.mem_free = MemFree;
    t.mem_strdup = MemStrdup;
    t.arg_bool = ArgBool;
    t.arg_float = ArgFloat;
    t.arg_real = ArgReal;
    t.arg_int32 = ArgInt32;
    t.arg_uint32 = ArgUInt32;
    t.arg_int64 = ArgInt64;
    t.arg_pointer = ArgPointer;
    t.arg_pointer_or_number = ArgPointerOrNumber;
    t.arg_string = ArgString;
    t.value_to_bool = ValueToBool;
    t.value_to_real = ValueToReal;
    t.value_to_pointer = ValueToPointer;
    t.value_to_int64 = ValueToInt64;
    t.value_to_int32 = ValueToInt32;
    t.value_hash = ValueHash;
    t.array_set = ArraySet;
    t.array_get = ArrayGet;
    t.value_copy = ValueCopy;
    t.value_kind = ValueKind;
    t.value_free = ValueFree;
    t.value_set_string = ValueSetString;
    t.value_make_real_array = ValueMakeRealArray;
    t.value_kind_name = ValueKindName;
    t.arg_struct = ArgStruct;
    t.value_array_length = ValueArrayLength;
}
