/*
 * Wraps the loader's calls so that a failed open or lookup hands its caller the loader's own text,
 * while a successful one leaves error untouched.
 */
#include "platform/posix/shared_library.h"

#include <dlfcn.h>

namespace platform::posix {
namespace {

// The loader's message for the call that just failed (per thread).
std::string LoaderError() {
  // dlerror clears its message as it returns it, so it is called once and the result kept.
  const char* text = dlerror();
  return text != nullptr ? text : "unknown loader error";
}

}  // namespace

void* OpenSharedLibrary(const char* fileName, std::string& error) {
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) error = LoaderError();
  return handle;
}

void CloseSharedLibrary(void* handle) {
  if (handle != nullptr) dlclose(handle);
}

bool ResolveAddress(void* handle, const char* name, void*& address, std::string& error) {
  address = dlsym(handle, name);
  if (address == nullptr) error = LoaderError();
  return address != nullptr;
}

}  // namespace platform::posix
