#pragma once

// libcurl, mapped on the first web request rather than at every start:
// with its TLS, Kerberos, LDAP and SSH libraries it was most of the cost
// of starting a short command that makes no request. The functions the
// platform uses are taken once into a table; callers go through it.

#include <curl/curl.h>

namespace Platform::Web {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_strerror) multi_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The loaded library; the first call, from any thread, loads it. Throws
// std::runtime_error naming the library when it cannot be loaded or lacks
// a function.
const CurlLibrary& Curl();

}  // namespace Platform::Web
