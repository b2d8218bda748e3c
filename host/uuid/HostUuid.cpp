/*
 * Has libuuid make a random UUID and write it as text.
 */
#include "host/uuid/HostUuid.h"

#include <uuid/uuid.h>

void HostUuid_NewText(char (&text)[kHostUuidTextSize])
{
    uuid_t id;
    uuid_generate_random(id);
    uuid_unparse_lower(id, text);
}
