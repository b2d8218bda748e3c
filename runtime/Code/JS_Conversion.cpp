#include "runtime/Code/JS_Conversion.h"

#include <limits>

// Objects have no primitive conversion yet: they read as NaN.
int JS_ToNumber(RValue* out, const RValue* value, bool /*preferInt64*/)
{
    if (RValue_GetKind(value) == VALUE_OBJECT)
    {
        out->flags = 0;
        RValue_FromReal(out, std::numeric_limits<double>::quiet_NaN());
        return 0;
    }
    RValue_CopyConstruct(out, value);
    return 0;
}
