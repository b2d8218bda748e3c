/*
 * Starts HTTP transfers for scripts and turns finished ones into event maps. Each script function
 * sets its result to -1 and replaces it with what starting the transfer returns, once the URL has
 * passed the scheme check. It hands over a result callback and, where data must outlive the call,
 * a heap object with a second callback that deletes it. The result callback builds its map through
 * ResultMap and returns the event to raise. A response buffer is kept in use from the start of the
 * request until BufferBodyResult releases it.
 */
#include "net/http/Builtins_Http.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/files/Support_FileM.h"
#include "net/http/HttpRequest.h"
#include "net/http/HttpWorkers.h"
#include "runtime/async/HttpFetch.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/objects/Event.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

namespace
{
constexpr int32_t kSavePathSize = 1024;

bool IsHttpUrl(const char* url)
{
    // The comparison is case-sensitive, so an upper-case scheme is refused, as is an address with
    // no scheme.
    return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

// A transfer that failed reports failure whatever bytes it got.
bool Succeeded(const HTTP_REQ_CONTEXT* record)
{
    // The cast relies on the record having been created as the curl variant.
    return static_cast<const HTTP_REQ_CONTEXT_CURL*>(record)->errorText == nullptr;
}

int32_t ResultMap(const HTTP_REQ_CONTEXT* record, const char* result, double status)
{
    // The 6 has to match the number of name, number and text triples that follow.
    return DsMap_CreateWithPairs(6, "id", static_cast<double>(record->id), nullptr, "url", 0.0, record->url, "result",
                                 0.0, result, "http_status", static_cast<double>(record->httpStatus), nullptr,
                                 "response_headers", static_cast<double>(record->resultMap), nullptr, "status",
                                 status, nullptr);
}

// The status is 0 only when at least one byte arrived and no error text was set, so an empty reply
// counts as a failure. The HTTP status code plays no part in that choice and is reported
// separately.
int32_t TextResult(HTTP_REQ_CONTEXT* record, void*, int32_t* map)
{
    const int32_t received = record->received.load();
    std::string text(reinterpret_cast<const char*>(record->buffer), static_cast<size_t>(received));
    // The body as a string ends at its first zero byte.
    *map = ResultMap(record, text.c_str(), received > 0 && Succeeded(record) ? 0.0 : -1.0);
    return EVENT_OTHER_HTTP;
}

// The user data is the name resolved into the save area when the request
// started.
int32_t FileResult(HTTP_REQ_CONTEXT* record, void* userData, int32_t* map)
{
    const auto* resolved = static_cast<const std::string*>(userData);
    // The tests run in this order so that a failed transfer or an unresolved name never reaches
    // the write, and a partial body does not replace an existing file.
    const bool written = Succeeded(record) && !resolved->empty() &&
                         LoadSave_WriteSaveFile(resolved->c_str(), record->buffer, record->received.load(), nullptr);
    *map = ResultMap(record, resolved->c_str(), written ? 0.0 : -1.0);
    return EVENT_OTHER_HTTP;
}

void FreeFileName(HTTP_REQ_CONTEXT*, void* userData)
{
    delete static_cast<std::string*>(userData);
}

int32_t BufferBodyResult(HTTP_REQ_CONTEXT* record, void* userData, int32_t* map)
{
    const int32_t index = *static_cast<const int32_t*>(userData);
    const int32_t received = record->received.load();
    // Looks the buffer up again by index. If none is found, the copy and the release are skipped
    // and the reported position is 0.
    IBuffer* buffer = BufferManager_Get(index);
    int32_t position = 0;
    if (buffer != nullptr)
    {
        position = buffer->m_position;
        if (received > 0)
        {
            const int32_t end = Buffer_CopyMemoryToBuffer(buffer, record->buffer, received, 0, received,
                                                          buffer->m_position, true, false, false);
            // A negative return is not a position, so the buffer then keeps the one it had.
            if (end >= 0)
                buffer->m_position = end;
            position = buffer->m_position;
        }
        // Pairs with the increment in F_HttpRequest. It runs for failed and empty transfers as
        // well, or the buffer would stay marked as in use.
        if (--buffer->m_inUseCount < 0)
            g_pMainConsole->Output("Decrementing buffer ref count to less than zero\n");
    }
    *map = ResultMap(record, nullptr, received > 0 && Succeeded(record) ? 0.0 : -1.0);
    // Both sizes are the bytes actually received, not what a response header announced.
    DsMap_TryAddReal(*map, "contentLength", received);
    DsMap_TryAddReal(*map, "sizeDownloaded", received);
    {
        // "result" is the buffer's new position, a number.
        DsLock lock;
        // ResultMap takes "result" as text and was given null, so the number is put in here. The
        // lock covers both the lookup and the replacement.
        if (CDS_Map* built = DsMap_Get(*map))
        {
            RValue key;
            RValue value;
            RValue_InitString(&key, "result");
            RValue_FromReal(&value, position);
            built->Replace(&key, &value);
            RValue_Destroy(&key);
        }
    }
    return EVENT_OTHER_HTTP;
}

void FreeBufferIndex(HTTP_REQ_CONTEXT*, void* userData)
{
    delete static_cast<int32_t*>(userData);
}

bool HasLineBreak(const char* text)
{
    return std::strpbrk(text, "\r\n") != nullptr;
}

int32_t NumberOf(const RValue* value)
{
    // Text is read up to its first non-digit, so "12abc" gives 12 and text without a leading
    // number gives 0.
    if (RValue_GetKind(value) == VALUE_STRING)
        return std::atoi(RValue_GetStringText(value));
    return static_cast<int32_t>(RValue_ToReal(value));
}

std::string TextOf(const RValue* value)
{
    ScopedTextBuilder text;
    TextBuilder_AppendValue(&text.builder, value);
    return TextBuilder_Text(&text.builder);
}

bool IsNamed(const RValue* key, const char* name)
{
    // Header names are compared without regard to case, as HTTP does, and a key that is not a
    // string never matches.
    return RValue_GetKind(key) == VALUE_STRING && strcasecmp(RValue_GetStringText(key), name) == 0;
}

// What the fourth argument of http_request gives.
struct RequestBody
{
    // Points into the script's string or buffer; nothing here copies or frees it.
    const void* bytes = nullptr;
    int32_t length = 0;
    int32_t responseBuffer = -1; // an empty buffer that receives the response
};

// Text is sent up to its first zero byte. A number is a buffer index: a buffer with 40 used bytes
// supplies a 40-byte body, while an empty one becomes the receiver. Other kinds and unknown
// indexes give an empty body without an error.
RequestBody BodyOf(const RValue* argument)
{
    RequestBody body;
    const uint32_t kind = RValue_GetKind(argument);
    if (kind == VALUE_STRING)
    {
        const char* text = RValue_GetStringText(argument);
        body.bytes = text;
        body.length = static_cast<int32_t>(std::strlen(text));
        return body;
    }
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64)
        return body;
    const int32_t index = static_cast<int32_t>(RValue_ToReal(argument));
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        return body;
    if (buffer->m_usedSize > 0)
    {
        body.bytes = buffer->m_pData;
        body.length = buffer->m_usedSize;
    }
    else
        body.responseBuffer = index;
    return body;
}
} // namespace

// Returns false only for a line break in a name or value, and then clears the block so that no
// partial header text is left. A missing map is not an error and gives the default block.
bool Http_BuildHeaderBlock(int32_t map, int32_t bodyLimit, HttpHeaderBlock& block)
{
    block = HttpHeaderBlock{};
    // Held over both passes so that the length and the header lines come from the same map
    // contents.
    DsLock lock;
    CDS_Map* headers = DsMap_Get(map);
    if (headers == nullptr)
        return true;
    // The decided length first: a Content-Length line may come before or
    // after other lines, and never asks for more bytes than the body has.
    headers->ForEach([&](DsMapEntry* entry) {
        // For a body of 10 bytes, a value of 25 becomes 10, 4 stays 4 and -3 becomes 0.
        if (IsNamed(&entry->key, "Content-Length"))
            block.bodyLength = std::clamp(NumberOf(&entry->value), 0, bodyLimit);
    });
    bool clean = true;
    headers->ForEach([&](DsMapEntry* entry) {
        const std::string name = TextOf(&entry->key);
        std::string value = TextOf(&entry->value);
        // A line break would end the header early and turn the rest into another line, so a single
        // one refuses the whole request.
        if (HasLineBreak(name.c_str()) || HasLineBreak(value.c_str()))
            clean = false;
        // The script's own number is replaced by the clamped one, so the header agrees with the
        // bytes sent.
        if (IsNamed(&entry->key, "Content-Length"))
            value = std::to_string(block.bodyLength);
        // The script's cookie line is still added to the text below; the flag is passed along with
        // the request.
        if (IsNamed(&entry->key, "Cookie"))
            block.noCookies = true;
        block.text += name + ": " + value + "\r\n";
    });
    if (!clean)
        block = HttpHeaderBlock{};
    return clean;
}

void F_HttpGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    g_HttpUsed.store(true);
    RValue_FromReal(&result, -1.0);
    const char* url = Arg_GetString(args, 0);
    if (IsHttpUrl(url))
        RValue_FromReal(&result, LoadSave_HttpGet(url, TextResult, nullptr, nullptr));
}

void F_HttpGetFile(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    g_HttpUsed.store(true);
    RValue_FromReal(&result, -1.0);
    const char* url = Arg_GetString(args, 0);
    const char* name = Arg_GetString(args, 1);
    if (!IsHttpUrl(url))
        return;
    char resolved[kSavePathSize] = {};
    LoadSave_ResolveSavePath(resolved, kSavePathSize, name);
    // An empty result means the name did not resolve. The download still starts, and FileResult
    // then reports status -1.
    if (resolved[0] != '\0')
        File_CreateParentDirectories(resolved);
    // The path goes to the heap because the local array is gone by the time FileResult needs it;
    // FreeFileName deletes it.
    RValue_FromReal(&result, LoadSave_HttpGet(url, FileResult, FreeFileName, new std::string(resolved)));
}

void F_HttpPostString(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    g_HttpUsed.store(true);
    RValue_FromReal(&result, -1.0);
    const char* url = Arg_GetString(args, 0);
    const char* body = Arg_GetString(args, 1);
    if (IsHttpUrl(url))
        RValue_FromReal(&result, LoadSave_HttpPost(url, body, TextResult, nullptr, nullptr));
}

void F_HttpRequest(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    g_HttpUsed.store(true);
    RValue_FromReal(&result, -1.0);
    const char* url = Arg_GetString(args, 0);
    const char* method = Arg_GetString(args, 1);
    const int32_t map = Arg_GetInt32(args, 2);
    // The fourth argument is optional, and without it the request has no body.
    RequestBody body = argc > 3 ? BodyOf(&args[3]) : RequestBody{};
    HttpHeaderBlock headers;
    // Checked before the use count is raised, so a refused request has nothing to undo.
    if (!Http_BuildHeaderBlock(map, body.length, headers))
    {
        g_pMainConsole->Output("http_request: a header name or value holds a line break; request refused\n");
        return;
    }
    // A negative length means the map had no Content-Length, and the whole body is sent. A
    // Content-Length of 4 on a 10-byte body sends the first 4 bytes.
    if (headers.bodyLength >= 0)
        body.length = headers.bodyLength;
    if (!IsHttpUrl(url))
        return;
    if (body.responseBuffer >= 0)
    {
        // Raised before the transfer starts, so that BufferBodyResult cannot lower the count
        // first.
        ++BufferManager_Get(body.responseBuffer)->m_inUseCount;
        RValue_FromReal(&result, LoadSave_HttpRequest(url, method, headers.text.c_str(), nullptr, 0,
                                                      headers.noCookies, BufferBodyResult, FreeBufferIndex,
                                                      new int32_t(body.responseBuffer)));
        return;
    }
    // A buffer that supplied the body does not receive the response, which comes back as text
    // here.
    RValue_FromReal(&result, LoadSave_HttpRequest(url, method, headers.text.c_str(), body.bytes, body.length,
                                                  headers.noCookies, TextResult, nullptr, nullptr));
}
