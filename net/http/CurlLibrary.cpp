/*
 * Binds libcurl's functions at run time: Curl_Load looks the symbols up in the shared library and
 * stores them in g_Curl, the single table through which the HTTP code calls them.
 */
#include "net/http/CurlLibrary.h"

#include "host/loader/LazyLibrary.h"

CurlLibrary g_Curl{};

namespace
{
LazyLibrary s_library("libcurl.so.4", "libcurl4");
} // namespace

bool Curl_Load(std::string& error)
{
    CurlLibrary& c = g_Curl;
    // Each member of CurlLibrary needs an entry here; one left out stays null and crashes at its
    // first call.
    return s_library.Load({LAZY_SYMBOL(c, curl_global_init), LAZY_SYMBOL(c, curl_easy_init),
                           LAZY_SYMBOL(c, curl_easy_setopt), LAZY_SYMBOL(c, curl_easy_perform),
                           LAZY_SYMBOL(c, curl_easy_getinfo), LAZY_SYMBOL(c, curl_easy_strerror),
                           LAZY_SYMBOL(c, curl_easy_cleanup), LAZY_SYMBOL(c, curl_share_init),
                           LAZY_SYMBOL(c, curl_share_setopt), LAZY_SYMBOL(c, curl_slist_append),
                           LAZY_SYMBOL(c, curl_slist_free_all), LAZY_SYMBOL(c, curl_url), LAZY_SYMBOL(c, curl_url_set),
                           LAZY_SYMBOL(c, curl_url_get), LAZY_SYMBOL(c, curl_url_cleanup), LAZY_SYMBOL(c, curl_free)},
                          error);
}
