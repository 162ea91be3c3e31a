#include "platform/posix/crypto_library.h"

#include "platform/posix/shared_library.h"

namespace platform::posix {

CryptoLibrary::CryptoLibrary(const char* fileName) {
  // Bound at once, rather than on the digest threads' first calls.
  void* handle = OpenSharedLibrary(fileName, error_);
  if (handle == nullptr) return;
  bool complete = true;
  auto resolve = [&](const char* name, auto& function) {
    complete = complete && ResolveFunction(handle, name, function, error_);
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
    CloseSharedLibrary(handle);  // nothing of it was used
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
