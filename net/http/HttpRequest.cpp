/*
 * Builds and frees the records that carry a request to its worker, and splits URLs. A record keeps
 * its own copies of the body, the method and the header lines, so the caller's memory for these
 * may go once the constructor returns; the destructors free the copies. The error text joins them
 * only when something fails. Http_CrackUrl stands apart from the records and works through
 * libcurl's URL parser.
 */
#include "net/http/HttpRequest.h"

#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "net/http/CurlLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Copies the body and settles its length through the reference: length -1 with the text "a=1"
// becomes 3. A null or empty body gives null and length 0, so the two always agree for later code.
uint8_t* CopyBody(const void* body, int32_t& length)
{
    if (body == nullptr)
    {
        length = 0;
        return nullptr;
    }
    if (length < 0)
        length = static_cast<int32_t>(std::strlen(static_cast<const char*>(body)));
    if (length == 0)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(length), __FILE__, __LINE__, false));
    std::memcpy(copy, body, static_cast<size_t>(length));
    return copy;
}

// Leaves `out` as it was when the URL lacks the part; text longer than the buffer is cut to fit,
// terminator included.
void CopyPart(CURLU* handle, CURLUPart part, char* out, size_t size)
{
    char* text = nullptr;
    if (g_Curl.curl_url_get(handle, part, &text, 0) == CURLUE_OK && text != nullptr)
        std::snprintf(out, size, "%s", text);
    g_Curl.curl_free(text);
}
} // namespace

HTTP_REQ_CONTEXT_CURL::HTTP_REQ_CONTEXT_CURL(HttpMethodKind kind, const char* requestUrl, int32_t size,
                                             HttpProcessCallback processCallback, HttpCleanupCallback cleanupCallback,
                                             void* data, const void* requestBody, int32_t requestBodyLength)
    : HTTP_REQ_CONTEXT(requestUrl, size, processCallback, cleanupCallback, data, false)
    , methodKind(kind)
    , bodyLength(requestBodyLength)
{
    body = CopyBody(requestBody, bodyLength);
}

HTTP_REQ_CONTEXT_CURL::~HTTP_REQ_CONTEXT_CURL()
{
    MemoryManager::Free(body);
    MemoryManager::Free(errorText);
}

void HTTP_REQ_CONTEXT_CURL::SetError(const char* operation, const char* message)
{
    if (errorText == nullptr)
        errorText = static_cast<char*>(MemoryManager::Alloc(kHttpErrorTextSize, __FILE__, __LINE__, true));
    // A later error overwrites an earlier one in the same buffer.
    std::snprintf(errorText, kHttpErrorTextSize, "%s: %s\n", operation, message);
}

HTTP_REQ_CONTEXT_FULL::HTTP_REQ_CONTEXT_FULL(const char* requestUrl, int32_t size,
                                             HttpProcessCallback processCallback,
                                             HttpCleanupCallback cleanupCallback, void* data, const void* requestBody,
                                             int32_t requestBodyLength, const char* method, const char* headerLines,
                                             bool withoutCookies)
    : HTTP_REQ_CONTEXT_CURL(HttpMethodKind::General, requestUrl, size, processCallback, cleanupCallback, data,
                            requestBody, requestBodyLength)
    , requestMethod(MemoryManager_StrDup(method != nullptr ? method : "GET"))
    , headers(MemoryManager_StrDup(headerLines != nullptr ? headerLines : ""))
    , noCookies(withoutCookies ? 1 : 0)
{
}

HTTP_REQ_CONTEXT_FULL::~HTTP_REQ_CONTEXT_FULL()
{
    MemoryManager::Free(requestMethod);
    MemoryManager::Free(headers);
}

bool Http_CrackUrl(const char* url, HttpUrlParts& parts)
{
    // Reset first, so that a failed load or parse leaves no parts of an earlier URL behind.
    parts = HttpUrlParts{};
    std::string missing;
    if (!Curl_Load(missing))
        return false;
    CURLU* handle = g_Curl.curl_url();
    if (handle == nullptr)
        return false;
    const bool parsed = g_Curl.curl_url_set(handle, CURLUPART_URL, url, 0) == CURLUE_OK;
    if (parsed)
    {
        CopyPart(handle, CURLUPART_SCHEME, parts.scheme, sizeof parts.scheme);
        CopyPart(handle, CURLUPART_HOST, parts.host, sizeof parts.host);
        char port[16] = {};
        char* text = nullptr;
        // The flag makes curl supply the scheme's usual port when the URL names none: 443 for
        // https, 80 for http.
        if (g_Curl.curl_url_get(handle, CURLUPART_PORT, &text, CURLU_DEFAULT_PORT) == CURLUE_OK && text != nullptr)
            std::snprintf(port, sizeof port, "%s", text);
        g_Curl.curl_free(text);
        parts.port = std::atoi(port);
        parts.secure = strcasecmp(parts.scheme, "https") == 0 || parts.port == 443;
    }
    g_Curl.curl_url_cleanup(handle);
    return parsed;
}
