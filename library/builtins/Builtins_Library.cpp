/*
 * Registers the maths builtins by running five group registrations in a fixed order.
 */
#include "library/builtins/Builtins_Library.h"

#include "library/builtins/Math_Registration.h"

void Builtins_RegisterMath()
{
    Math_RegisterKindsAndArrays();
    Math_RegisterNumbers();
    Math_RegisterConversionsAndStrings();
    Math_RegisterGeometry();
    Math_RegisterWeakRefs();
}
