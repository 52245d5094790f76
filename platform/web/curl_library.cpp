/*
 * Fills a table of libcurl entry points from the shared library on first use and hands the same
 * table to every later caller.
 */
#include "platform/web/curl_library.h"

#include "platform/shared_library.h"

namespace Platform::Web {

namespace {

CurlLibrary CurlLoad() {
  // Static, so the library object outlives this call; the pointers in the table are used long
  // after it returns.
  static const Platform::SharedLibrary library("libcurl.so.4");
  // The braces set every pointer to null. A function added to the struct also needs its own Take
  // line here, or its pointer stays null.
  CurlLibrary api{};
  library.Take(api.global_init, "curl_global_init");
  library.Take(api.easy_init, "curl_easy_init");
  library.Take(api.easy_cleanup, "curl_easy_cleanup");
  library.Take(api.easy_setopt, "curl_easy_setopt");
  library.Take(api.easy_getinfo, "curl_easy_getinfo");
  library.Take(api.easy_perform, "curl_easy_perform");
  library.Take(api.easy_strerror, "curl_easy_strerror");
  library.Take(api.multi_init, "curl_multi_init");
  library.Take(api.multi_cleanup, "curl_multi_cleanup");
  library.Take(api.multi_add_handle, "curl_multi_add_handle");
  library.Take(api.multi_remove_handle, "curl_multi_remove_handle");
  library.Take(api.multi_perform, "curl_multi_perform");
  library.Take(api.multi_info_read, "curl_multi_info_read");
  library.Take(api.multi_strerror, "curl_multi_strerror");
  library.Take(api.slist_append, "curl_slist_append");
  library.Take(api.slist_free_all, "curl_slist_free_all");
  return api;
}

}  // namespace

const CurlLibrary& Curl() {
  // A failed load throws out of the initialiser, so the next call tries
  // again and names the library again.
  static const CurlLibrary api = CurlLoad();
  return api;
}

}  // namespace Platform::Web
