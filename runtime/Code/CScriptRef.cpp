#include "runtime/Code/CScriptRef.h"

CScriptRef::CScriptRef() : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = OBJECT_KIND_SCRIPTREF;
    m_boundValue.flags = 0;
    m_boundSelf.flags = 0;
    RValue_InitUnset(&m_boundValue);
    RValue_InitUnset(&m_boundSelf);
}

CScriptRef::~CScriptRef()
{
    RValue_Destroy(&m_boundValue);
    RValue_Destroy(&m_boundSelf);
}
