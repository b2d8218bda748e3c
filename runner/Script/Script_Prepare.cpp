/*
 * Reports success at once, touching no script and raising no error.
 */
#include "runner/Script/Script_Prepare.h"

bool Script_Prepare()
{
    return true;
}
