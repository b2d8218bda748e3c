/*
 * Builds a script record; a null name becomes an empty string.
 */
#include "runtime/registry/Script_Class.h"

CScript::CScript(const char* name, int32_t codeIndex) : m_codeIndex(codeIndex), m_pName(name != nullptr ? name : "")
{
}
