// The libcurl functions that HTTP requests call, taken from libcurl.so.4 when
// the first request runs (few games make one, and libcurl pulls in about
// thirty more libraries).
#pragma once

// The functions are called through pointers: curl.h's checking macros, which
// take their names for calls, stay out.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

struct CurlLibrary
{
    decltype(&::curl_global_init) curl_global_init;
    decltype(&::curl_easy_init) curl_easy_init;
    decltype(&::curl_easy_setopt) curl_easy_setopt;
    decltype(&::curl_easy_perform) curl_easy_perform;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo;
    decltype(&::curl_easy_strerror) curl_easy_strerror;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup;
    decltype(&::curl_share_init) curl_share_init;
    decltype(&::curl_share_setopt) curl_share_setopt;
    decltype(&::curl_slist_append) curl_slist_append;
    decltype(&::curl_slist_free_all) curl_slist_free_all;
    decltype(&::curl_url) curl_url;
    decltype(&::curl_url_set) curl_url_set;
    decltype(&::curl_url_get) curl_url_get;
    decltype(&::curl_url_cleanup) curl_url_cleanup;
    decltype(&::curl_free) curl_free;
};

// Filled by the first Curl_Load that succeeds; no member is set before.
extern CurlLibrary g_Curl;

// Loads libcurl once, from any thread: false when it is missing, `error`
// then says what to install.
bool Curl_Load(std::string& error);
