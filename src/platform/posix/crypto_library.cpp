#include "platform/posix/crypto_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace platform::posix {
namespace {

// The loader's message for the call that just failed (per thread).
std::string LoaderError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown loader error";
}

}  // namespace

CryptoLibrary::CryptoLibrary(const char* fileName) {
  // RTLD_NOW: everything libcrypto needs is bound here, once, rather than on
  // the digest threads' first calls.
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error_ = LoaderError();
    return;
  }
  // None of these functions is ever null in a real libcrypto, so a null
  // answer means the symbol is missing.
  bool complete = true;
  auto resolve = [&](const char* name, auto& function) {
    if (!complete) return;
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    complete = function != nullptr;
    if (!complete) error_ = LoaderError();
  };
  CryptoFunctions& f = functions_;
  resolve("EVP_MD_fetch", f.MdFetch);
  resolve("EVP_MD_free", f.MdFree);
  resolve("EVP_MD_CTX_new", f.MdCtxNew);
  resolve("EVP_MD_CTX_free", f.MdCtxFree);
  resolve("EVP_DigestInit_ex2", f.DigestInit);
  resolve("EVP_DigestUpdate", f.DigestUpdate);
  resolve("EVP_DigestFinal_ex", f.DigestFinal);
  if (!complete) {
    functions_ = CryptoFunctions{};
    dlclose(handle);  // nothing of it was used
    return;
  }
  loaded_ = true;
}

const CryptoLibrary& SystemCryptoLibrary() {
  // A function-local static is initialised exactly once, other threads
  // waiting for it: the thread-safe once the digest threads need.
  static const CryptoLibrary library("libcrypto.so.3");
  return library;
}

}  // namespace platform::posix
