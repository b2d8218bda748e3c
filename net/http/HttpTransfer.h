// One request's transfer on a libcurl easy handle, run on its worker thread:
// the request goes out with its method, headers and body, redirects are
// followed, the response's status, headers and body land in the record.
#pragma once

#include "net/http/HttpRequest.h"

#include <atomic>

// 0 when the transfer completed, -1 when it failed (the record holds the
// error text and the HTTP status read, 0 when none was; a missing libcurl
// fails the connection with what to install). A set stop flag ends the
// transfer early.
int32_t Http_RunTransfer(HTTP_REQ_CONTEXT_CURL* record, const std::atomic<bool>& stop);
