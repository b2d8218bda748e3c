// The base64, MD5 and SHA-1 builtins: codecs of strings and digests of
// strings and files, digests as lower-case hexadecimal text.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

LIBRARY_BUILTIN(F_Base64Encode);
LIBRARY_BUILTIN(F_Base64Decode);
LIBRARY_BUILTIN(F_Md5StringUnicode);
LIBRARY_BUILTIN(F_Md5StringUtf8);
LIBRARY_BUILTIN(F_Md5File);
LIBRARY_BUILTIN(F_Sha1StringUnicode);
LIBRARY_BUILTIN(F_Sha1StringUtf8);
LIBRARY_BUILTIN(F_Sha1File);

// base64_encode ... sha1_file, in the platform table's order.
void Hash_RegisterBuiltins();
