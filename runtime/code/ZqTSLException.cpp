/*
 * Carries thrown script values through native code and turns them into what a script's catch
 * receives. A thrown value lives in m_value alone; a runtime error also fills the text fields, the
 * line and the stack trace, with the message text in m_value. ScriptValue chooses between the two
 * by m_isError: it copies m_value, or duplicates the stack trace into memory-managed strings and
 * passes them to ZqTSLException_Create, which consumes them while it fills the struct.
 */
#include "runtime/code/ZqTSLException.h"

#include "runtime/code/ArrayAccess.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/StructText.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "base/memory/VMString.h"
#include "runtime/code/ZqObjectBase.h"

#include <utility>

namespace {

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The prototype of one exception struct: a plain object of its own.
ZqObjectBase* NewExceptionPrototype()
{
    RValue prototype;
    prototype.flags = 0;
    ZqObjectBase* object = RValue_NewStruct(&prototype);
    object->m_pClassName = "[[ZqTSLException]]";
    object->m_pPrototype = nullptr;
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_InstallStandardHooks(object);
    // Until the caller links it, only this local refers to the object, so it is rooted while the
    // function member is created and stored.
    GC_RootScope root(object);
    object->SetMemberObject("toString", JS_NewBuiltinFunction(&Struct_DefaultToString, 0, false),
                            MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
    return object;
}

} // namespace

void ZqTSLException_Create(RValue* out, const char* message, const char* longMessage, const char* script,
                           int32_t line, char** stackLines, int32_t count)
{
    out->flags = 0;
    ZqObjectBase* exception = JS_NewObject(out);
    GC_RootScope rootException(exception);
    // The prototype is no longer rooted once the helper returns, so it is linked to the rooted
    // exception before anything else is allocated.
    ZqObjectBase* prototype = NewExceptionPrototype();
    exception->m_pClassName = "ZqTSLException";
    exception->m_pPrototype = prototype;
    // The prototype pointer was stored directly, not through a member setter, so the collector has
    // to be told of the new reference.
    GC_WriteBarrier(exception, prototype);

    exception->SetMemberString("message", TextOrEmpty(message), 0);
    exception->SetMemberString("longMessage", TextOrEmpty(longMessage), 0);
    exception->SetMemberString("script", TextOrEmpty(script), 0);
    exception->SetMemberReal("line", line, 0);

    ScopedValue stack;
    stack.value.pArray = Array_New();
    stack.value.kind = VALUE_ARRAY;
    // Runs from the last index down, so the first store already names the largest index: a count
    // of 3 writes 2, 1, 0. A count of 0 leaves the new array empty.
    for (int32_t i = count - 1; i >= 0; --i) {
        ScopedValue text;
        RValue_InitString(&text.value, TextOrEmpty(stackLines[i]));
        RValue_ArraySetValue(&stack.value, &text.value, exception, i);
        // The block may go only after its text has become a script value.
        VM_Free(stackLines[i]);
        stackLines[i] = nullptr;
    }
    exception->SetMemberValue("stacktrace", &stack.value, 0);
}

void ZqTSLException::ScriptValue(RValue* out) const
{
    if (!m_isError) {
        RValue_CopyConstruct(out, &m_value);
        return;
    }
    std::vector<char*> lines;
    lines.reserve(m_stackTrace.size());
    // Copies are needed because ZqTSLException_Create frees each line it gets, while this const
    // method must leave m_stackTrace intact for another call.
    for (const std::string& line : m_stackTrace)
        lines.push_back(VM_StrDup(line.c_str()));
    ZqTSLException_Create(out, Message(), LongMessage(), Script(), m_line, lines.data(),
                          static_cast<int32_t>(lines.size()));
}

ZqTSLException::ZqTSLException(const RValue* value)
{
    RValue_CopyConstruct(&m_value, value);
}

ZqTSLException::ZqTSLException(const char* message, const char* longMessage, const char* script, int32_t line,
                               std::vector<std::string> stackTrace)
    : m_isError(true)
    , m_message(message != nullptr ? message : "")
    , m_longMessage(longMessage != nullptr ? longMessage : "")
    , m_script(script != nullptr ? script : "")
    , m_line(line)
    , m_stackTrace(std::move(stackTrace))
{
    m_value.flags = 0;
    RValue_InitString(&m_value, m_message.c_str());
}

ZqTSLException::ZqTSLException(const ZqTSLException& other)
    : m_isError(other.m_isError)
    , m_message(other.m_message)
    , m_longMessage(other.m_longMessage)
    , m_script(other.m_script)
    , m_line(other.m_line)
    , m_stackTrace(other.m_stackTrace)
{
    RValue_CopyConstruct(&m_value, &other.m_value);
}

ZqTSLException& ZqTSLException::operator=(const ZqTSLException& other)
{
    if (this == &other)
        return *this;
    // m_value already holds a live value, so it is assigned, not copy-constructed as in the
    // constructors.
    RValue_Assign(&m_value, &other.m_value);
    m_isError = other.m_isError;
    m_message = other.m_message;
    m_longMessage = other.m_longMessage;
    m_script = other.m_script;
    m_line = other.m_line;
    m_stackTrace = other.m_stackTrace;
    return *this;
}

ZqTSLException::~ZqTSLException()
{
    RValue_Destroy(&m_value);
}
