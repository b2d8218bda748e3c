/*
 * Checks the object kind before reading a name, so a null self, an object of another kind and a
 * nameless method all give plain "function".
 */
#include "runtime/code/MethodText.h"

#include "runtime/code/CScriptRef.h"
#include "runtime/code/RValue.h"

#include <string>

void Method_ToString(RValue& result, ZqObjectBase* self, ZqObjectBase* /*other*/, int /*argc*/, RValue* /*args*/)
{
    std::string text = "function";
    const char* name = self != nullptr && self->m_objectKind == OBJECT_KIND_SCRIPTREF
                           ? static_cast<const CScriptRef*>(self)->m_pName
                           : nullptr;
    if (name != nullptr && name[0] != '\0')
        text.append(" ").append(name);
    RValue_SetString(&result, text.c_str());
}
