/*
 * Carries out one request from start to end on the calling thread. Http_RunTransfer sets up an
 * easy handle, lets SetRequest choose method, body and headers, then blocks in curl_easy_perform,
 * which calls back into OnHeader, OnBody and OnProgress with the Transfer on its stack. The
 * callbacks collect the data as it arrives and move the record's status on; the HTTP status,
 * header text and error text are stored afterwards. Handles are made per request, while the cookie
 * share is common to the process and guarded by the lock callbacks.
 */
#include "net/http/HttpTransfer.h"

#include "base/memory/MemoryManager.h"
#include "net/http/CurlLibrary.h"


#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
constexpr const char* kUserAgent = "Forgeloom HTTP";
constexpr long kMaxRedirects = 20;
// Header blocks past this are no answer a game waits for.
constexpr size_t kMaxHeaderBytes = 256 * 1024;
// No worker waits for ever: a server must take the connection within the
// connect limit, may go no longer than the stall limit without sending a
// byte, and the whole transfer ends at the total limit. At most eight
// workers run, so a few silent servers must not hold them long.
constexpr long kConnectTimeoutMs = 5000;
constexpr long kStallSeconds = 7;
constexpr long kTotalTimeoutMs = 300000;

// Cookies live for the whole process, shared by every request that keeps
// them, as a browser session keeps them.
std::mutex s_shareLocks[CURL_LOCK_DATA_LAST];
CURLSH* s_pShare = nullptr;

// Called by libcurl around its use of shared data, from whichever worker is running. There is one
// mutex per kind of data, because libcurl also locks kinds other than cookies, such as the share's
// own state.
void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*)
{
    s_shareLocks[data].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void*)
{
    s_shareLocks[data].unlock();
}

// Also runs curl_global_init, so it must be called before the first easy handle is made. Workers
// that arrive together wait in call_once for a single set-up. Null means the share could not be
// made; requests then run without shared cookies.
CURLSH* CookieShare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_Curl.curl_global_init(CURL_GLOBAL_DEFAULT);
        s_pShare = g_Curl.curl_share_init();
        if (s_pShare == nullptr)
            return;
        g_Curl.curl_share_setopt(s_pShare, CURLSHOPT_LOCKFUNC, LockShare);
        g_Curl.curl_share_setopt(s_pShare, CURLSHOPT_UNLOCKFUNC, UnlockShare);
        g_Curl.curl_share_setopt(s_pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    });
    return s_pShare;
}

struct Transfer
{
    HTTP_REQ_CONTEXT_CURL* record;
    const std::atomic<bool>* stop;
    CURL* curl;
    std::string headerText;
    bool receiving = false;
    bool tooLarge = false;
};

// Gets one header line per call. Returning anything but the line's length makes curl abort the
// transfer. After a 301 that leads to a 200, only the lines of the 200 remain.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // Each response of a redirect chain (or an interim 100) starts anew.
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        transfer->headerText.clear();
    if (transfer->headerText.size() + length > kMaxHeaderBytes)
        return 0;
    transfer->headerText.append(data, length);
    return length;
}

// Makes room for `needed` bytes, growing by at least half to keep reallocations few: a full buffer
// of 131072 bytes asked for 131073 becomes 196608.
bool Grow(HTTP_REQ_CONTEXT* record, int64_t needed)
{
    if (needed <= record->bufferSize)
        return true;
    const int64_t grown = std::max<int64_t>(needed, int64_t{record->bufferSize} + record->bufferSize / 2);
    // The cap leaves one byte beyond the response limit, which is the most StartReceiving can ask
    // for, so it never cuts below `needed` and the size fits an int32_t.
    const int64_t size = std::min<int64_t>(grown, kHttpMaxResponseBytes + 1);
    record->buffer = static_cast<uint8_t*>(
        MemoryManager::ReAlloc(record->buffer, static_cast<uint64_t>(size), __FILE__, __LINE__));
    record->bufferSize = static_cast<int32_t>(size);
    return record->buffer != nullptr;
}

// The first body bytes: the response's length is known now, when it is sent.
bool StartReceiving(Transfer* transfer)
{
    // Set before anything can fail, so this set-up runs once per transfer.
    transfer->receiving = true;
    curl_off_t length = -1;
    g_Curl.curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    HTTP_REQ_CONTEXT* record = transfer->record;
    if (length > kHttpMaxResponseBytes)
    {
        transfer->tooLarge = true;
        return false;
    }
    if (length >= 0)
        record->contentLength.store(static_cast<int32_t>(length));
    record->status.store(HTTP_STATE_RECEIVING);
    // With an announced length the buffer is sized in one step; without one (length below 0)
    // OnBody grows it as chunks arrive.
    return length < 0 || Grow(record, length + 1);
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (!transfer->receiving && !StartReceiving(transfer))
        return 0;
    HTTP_REQ_CONTEXT* record = transfer->record;
    const int64_t received = record->received.load();
    const int64_t end = received + static_cast<int64_t>(length);
    // Checked on each chunk, since the server may have announced no length. The flag tells this
    // case from a failed allocation, as curl reports both as the same write error.
    if (end > kHttpMaxResponseBytes)
    {
        transfer->tooLarge = true;
        return 0;
    }
    if (!Grow(record, end))
        return 0;
    std::memcpy(record->buffer + received, data, length);
    // Stored after the copy, so the count never covers bytes that are not yet written.
    record->received.store(static_cast<int32_t>(end));
    return length;
}

// A nonzero return makes curl abort. Curl calls this about once a second even when no data moves,
// so a stop request also ends a silent transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

// Names the step that failed, for the start of the error text.
const char* OperationOf(CURLcode code, bool connected)
{
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "Connect";
    case CURLE_SEND_ERROR:
        return "Send";
    // Curl uses this one code for the connect, stall and total limits, so only the connection time
    // can tell which step was under way.
    case CURLE_OPERATION_TIMEDOUT:
        return connected ? "Receive" : "Connect";
    default:
        return "Receive";
    }
}

// Adds one list entry per line, without its line end, as curl writes its own. Runs of CR and LF
// count as one break: "A: 1\r\n\r\nB: 2" gives two entries. The list copies each string, so the
// temporary may go.
curl_slist* AppendLines(curl_slist* list, const char* text)
{
    while (text != nullptr && *text != '\0')
    {
        const size_t length = std::strcspn(text, "\r\n");
        if (length > 0)
            list = g_Curl.curl_slist_append(list, std::string(text, length).c_str());
        text += length;
        text += std::strspn(text, "\r\n");
    }
    return list;
}

// The method, body and header lines of the request; returns the headers to
// free after the transfer.
curl_slist* SetRequest(CURL* curl, HTTP_REQ_CONTEXT_CURL* record)
{
    // Bodies go out at once, never after a 100-continue round trip.
    curl_slist* headers = g_Curl.curl_slist_append(nullptr, "Expect:");
    const char* method = "GET";
    if (record->methodKind == HttpMethodKind::Post)
        method = "POST";
    else if (record->methodKind == HttpMethodKind::General)
        method = static_cast<HTTP_REQ_CONTEXT_FULL*>(record)->requestMethod;
    // The comparison is case-sensitive: "post" is not taken for POST and goes out as a custom
    // method word.
    const bool isGet = std::strcmp(method, "GET") == 0;
    const bool isPost = std::strcmp(method, "POST") == 0;
    // Only GET and POST have an opened state; a general "PUT" stays at HTTP_STATE_STARTED.
    if (record->methodKind == HttpMethodKind::General)
        record->status.store(isPost ? HTTP_STATE_OPENED_POST : isGet ? HTTP_STATE_OPENED : HTTP_STATE_STARTED);
    else
        record->status.store(HTTP_STATE_OPENED);

    // Plain GETs name no accepted types; everything else accepts "*/*".
    headers = g_Curl.curl_slist_append(headers, isGet ? "Accept:" : "Accept: */*");
    if (record->methodKind == HttpMethodKind::Post)
        headers = g_Curl.curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    if (record->methodKind == HttpMethodKind::General)
        headers = AppendLines(headers, static_cast<HTTP_REQ_CONTEXT_FULL*>(record)->headers);

    static const char kEmpty[] = "";
    // A POST without a body also comes here, to go out with length 0. Its pointer must not be
    // null, or curl would ask a read callback for the data. A HEAD without a body needs NOBODY
    // below: with just the method word changed, curl would wait for a body that never comes.
    if (record->bodyLength > 0 || isPost)
    {
        // The size is given outright because a body may hold zero bytes.
        g_Curl.curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(record->bodyLength));
        // Curl keeps the pointer and copies nothing, so the record must hold its body until the
        // transfer ends.
        g_Curl.curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                                record->body != nullptr ? reinterpret_cast<char*>(record->body) : kEmpty);
        // POSTFIELDS turns the request into a POST; this changes the method word alone, so a PUT
        // with 5 bytes is sent as PUT with those 5 bytes.
        if (!isPost)
            g_Curl.curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    }
    else if (std::strcmp(method, "HEAD") == 0)
        g_Curl.curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (isGet)
        g_Curl.curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    else
        g_Curl.curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    // An entry replaces curl's own header of that name, and one with nothing after the colon
    // removes it, which is how "Expect:" and "Accept:" work above. The list is not copied and must
    // outlive the transfer.
    g_Curl.curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    return headers;
}

// The address as given, or with the https scheme when it names port 443.
CURLU* RequestAddress(const char* url)
{
    CURLU* address = g_Curl.curl_url();
    if (address == nullptr)
        return nullptr;
    if (g_Curl.curl_url_set(address, CURLUPART_URL, url != nullptr ? url : "", 0) != CURLUE_OK) {
        g_Curl.curl_url_cleanup(address);
        return nullptr;
    }
    HttpUrlParts parts;
    // An http URL naming port 443 is sent as https to the same port; an https URL on port 8443 is
    // unchanged.
    if (Http_CrackUrl(url, parts) && parts.secure)
        g_Curl.curl_url_set(address, CURLUPART_SCHEME, "https", 0);
    return address;
}
} // namespace

int32_t Http_RunTransfer(HTTP_REQ_CONTEXT_CURL* record, const std::atomic<bool>& stop)
{
    std::string missing;
    if (!Curl_Load(missing)) {
        record->httpStatus = 0;
        record->SetError("Connect", missing.c_str());
        return -1;
    }
    CURLSH* share = CookieShare();
    CURL* curl = g_Curl.curl_easy_init();
    CURLU* address = RequestAddress(record->url);
    if (curl == nullptr || address == nullptr)
    {
        record->httpStatus = 0;
        record->SetError("Connect", curl == nullptr ? "cannot create a transfer" : "malformed URL");
        // Either handle may be null here; both cleanup functions accept that.
        g_Curl.curl_url_cleanup(address);
        g_Curl.curl_easy_cleanup(curl);
        return -1;
    }

    // Curl keeps this address for the callbacks, which run only inside curl_easy_perform below, so
    // the stack is a fit place for it.
    Transfer transfer{record, &stop, curl, {}, false, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    g_Curl.curl_easy_setopt(curl, CURLOPT_CURLU, address);
    g_Curl.curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    g_Curl.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    g_Curl.curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    g_Curl.curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    g_Curl.curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    g_Curl.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Applies to each redirect: one that leads to another scheme, such as ftp, fails the transfer.
    g_Curl.curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    g_Curl.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    g_Curl.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    g_Curl.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    g_Curl.curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    g_Curl.curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    g_Curl.curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
    // Refuses an announced length over the limit before the body is read; OnBody counts what
    // really arrives.
    g_Curl.curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxResponseBytes));
    g_Curl.curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    g_Curl.curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    g_Curl.curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    g_Curl.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    g_Curl.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Without this, curl would never call OnProgress and the stop flag would go unseen.
    g_Curl.curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    g_Curl.curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    g_Curl.curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // A record of kind General must be an HTTP_REQ_CONTEXT_FULL, because the casts here and in
    // SetRequest rely on the kind alone.
    const bool keepCookies = record->methodKind != HttpMethodKind::General ||
                             static_cast<HTTP_REQ_CONTEXT_FULL*>(record)->noCookies == 0;
    if (keepCookies && share != nullptr)
    {
        g_Curl.curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
        g_Curl.curl_easy_setopt(curl, CURLOPT_SHARE, share);
    }
    curl_slist* headers = SetRequest(curl, record);

    const CURLcode result = g_Curl.curl_easy_perform(curl);
    long status = 0;
    // Stays 0 when no response came. An HTTP error is not a failed transfer: a 404 gives CURLE_OK,
    // status 404 and a return of 0.
    g_Curl.curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    record->httpStatus = static_cast<int32_t>(status);
    if (!transfer.headerText.empty())
        record->SetResponseHeaders(transfer.headerText.c_str());
    // A response without a body, such as a 204 or the answer to HEAD, never reaches OnBody, so the
    // status is moved on here.
    if (result == CURLE_OK && record->status.load() != HTTP_STATE_RECEIVING)
        record->status.store(HTTP_STATE_RECEIVING);

    if (result != CURLE_OK)
    {
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        {
            // A cut answer is no answer: nothing of it is reported.
            record->received.store(0);
            record->SetError("Receive", "response larger than 64 MB");
        }
        else
        {
            // Zero until a connection stands, which is what OperationOf needs to place a timeout.
            curl_off_t connectTime = 0;
            g_Curl.curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
            record->SetError(OperationOf(result, connectTime > 0),
                             errorBuffer[0] != '\0' ? errorBuffer : g_Curl.curl_easy_strerror(result));
        }
    }
    // Curl used the header list and the address without copying them, so they are freed only now
    // that the transfer is over.
    g_Curl.curl_slist_free_all(headers);
    g_Curl.curl_easy_cleanup(curl);
    g_Curl.curl_url_cleanup(address);
    return result == CURLE_OK ? 0 : -1;
}
