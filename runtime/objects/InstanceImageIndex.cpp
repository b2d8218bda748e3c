/*
 * Checks the object kind before the downcast, so null and non-instances read as 0.
 */
#include "runtime/objects/InstanceImageIndex.h"

#include "runtime/objects/CInstance.h"

float Instance_GetImageIndex(ZqObjectBase* object)
{
    if (object == nullptr || object->m_objectKind != OBJECT_KIND_INSTANCE)
        return 0.0f;
    return static_cast<CInstance*>(object)->m_imageIndex;
}
