// libcurl, opened when a worker first needs it rather than linked: a game or simulator that
// names no service never loads it, nor the many libraries it brings.
#pragma once

#include <curl/curl.h>

/// The few libcurl calls the worker makes, looked up in the shared library it opened.
class TSCurlLibrary {
 public:
  /// Opens libcurl; `loaded()` says whether it was there.
  TSCurlLibrary();
  ~TSCurlLibrary();
  TSCurlLibrary(const TSCurlLibrary&) = delete;
  TSCurlLibrary& operator=(const TSCurlLibrary&) = delete;

  bool loaded() const { return easy_perform != nullptr; }

  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;

 private:
  void* handle_ = nullptr;
};
