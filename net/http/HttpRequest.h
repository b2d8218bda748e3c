// The records of HTTP requests run by the libcurl workers. A request record
// is an asynchronous record (HttpRequestList.h) that also carries what the
// worker needs: the body to send, the method and header lines of a general
// request, and the error text the worker leaves when the transfer fails.
#pragma once

#include "runtime/async/HttpRequestList.h"

#include <cstdint>

// Waiting states of requests that found all workers busy.
constexpr int32_t HTTP_STATE_OPENED = 5;      // GET, POST, or a general request with "GET"
constexpr int32_t HTTP_STATE_OPENED_POST = 6; // a general request with "POST"
constexpr int32_t HTTP_STATE_WAIT_POST = 8;
constexpr int32_t HTTP_STATE_WAIT_GET = 9;
constexpr int32_t HTTP_STATE_WAIT_REQUEST = 10;

// Responses (and announced lengths) beyond this fail the request.
constexpr int64_t kHttpMaxResponseBytes = 64LL * 1024 * 1024;
constexpr int32_t kHttpErrorTextSize = 512;

enum class HttpMethodKind : uint8_t
{
    Get,
    Post,
    General,
};

struct HTTP_REQ_CONTEXT_CURL : HTTP_REQ_CONTEXT
{
    // A body length below 0 means a text body of its string length. The body
    // is kept apart from the response buffer, which the response fills.
    HTTP_REQ_CONTEXT_CURL(HttpMethodKind kind, const char* url, int32_t bufferSize, HttpProcessCallback process,
                          HttpCleanupCallback cleanup, void* userData, const void* body, int32_t bodyLength);
    ~HTTP_REQ_CONTEXT_CURL() override;

    // "%s: %s\n" with the failing operation and the library's message, into
    // the 512-byte error text (allocated on first error).
    void SetError(const char* operation, const char* message);

    HttpMethodKind methodKind;
    uint8_t* body = nullptr;
    int32_t bodyLength = 0;
    char* errorText = nullptr;
};

struct HTTP_REQ_CONTEXT_FULL : HTTP_REQ_CONTEXT_CURL
{
    HTTP_REQ_CONTEXT_FULL(const char* url, int32_t bufferSize, HttpProcessCallback process,
                          HttpCleanupCallback cleanup, void* userData, const void* body, int32_t bodyLength,
                          const char* method, const char* headers, bool noCookies);
    ~HTTP_REQ_CONTEXT_FULL() override;

    char* requestMethod = nullptr;
    char* headers = nullptr; // "Name: value\r\n" lines
    uint8_t noCookies = 0;
};

// The parts of a URL that decide how it is requested.
struct HttpUrlParts
{
    char scheme[16] = {};
    char host[256] = {};
    int32_t port = 0;
    bool secure = false; // https, or port 443 whatever the scheme
};

// False (parts empty) when the URL does not parse.
bool Http_CrackUrl(const char* url, HttpUrlParts& parts);
