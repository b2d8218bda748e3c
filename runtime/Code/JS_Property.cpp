#include "runtime/Code/JS_Property.h"

// Objects carry no properties yet: every read finds nothing.
void JS_GetProperty(ZqObjectBase* /*object*/, RValue* out, const char* /*name*/)
{
    out->flags = 0;
    RValue_InitUnset(out);
}
