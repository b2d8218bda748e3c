// The HTTP request builtins: http_get, http_get_file, http_post_string and
// http_request start requests and return their ids; the outcome reaches the
// game as an asynchronous HTTP event whose map their completions build.
// Registered at their place in the file module's group.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <string>

class ZqObjectBase;

void F_HttpGet(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_HttpGetFile(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_HttpPostString(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_HttpRequest(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

// The header block of http_request from a map: "key: value\r\n" per entry in
// the map's order, a "Content-Length" entry (any letter case) carrying the
// decided body length. A "Cookie" entry sets noCookies. False, with nothing
// built, when a name or a value holds a CR or LF: such a header would let
// text from the game forge further header lines.
struct HttpHeaderBlock
{
    std::string text;
    int32_t bodyLength = -1; // -1: not decided
    bool noCookies = false;
};
bool Http_BuildHeaderBlock(int32_t map, int32_t bodyLimit, HttpHeaderBlock& block);
