/*
 * Opens libcurl at run time and fills the function pointers its callers go through. The lookups
 * run in a chain that stops at the first missing name, with easy_perform last, so loaded() can
 * test that one pointer for the whole set. Callers check loaded() before they use the pointers.
 */
#include "platform/gameservice/curl_library.h"

#include <dlfcn.h>

namespace {

template <typename Function>
bool find(void* handle, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  return out != nullptr;
}

}  // namespace

TSCurlLibrary::TSCurlLibrary() {
  // RTLD_LOCAL keeps libcurl's names out of the program's own symbol lookup. RTLD_NODELETE keeps
  // its code mapped after dlclose, so handlers it or its dependencies registered still point at
  // real code.
  handle_ = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) return;
  bool all = find(handle_, "curl_easy_init", easy_init) &&
             find(handle_, "curl_easy_cleanup", easy_cleanup) &&
             find(handle_, "curl_easy_reset", easy_reset) &&
             find(handle_, "curl_easy_setopt", easy_setopt) &&
             find(handle_, "curl_easy_getinfo", easy_getinfo) &&
             find(handle_, "curl_easy_strerror", easy_strerror) &&
             find(handle_, "curl_slist_append", slist_append) &&
             find(handle_, "curl_slist_free_all", slist_free_all) &&
             find(handle_, "curl_easy_perform", easy_perform);
  if (!all) easy_perform = nullptr;
}

TSCurlLibrary::~TSCurlLibrary() {
  if (handle_) dlclose(handle_);
}
