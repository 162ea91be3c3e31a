#pragma once
// OpenSSL's libcrypto, opened when the first digest is set up rather than
// linked into the program: its relocations and constructors were most of the
// start-up of a run that computes no digest (see bench/README.md). The header
// gives the functions' types only; every call goes through CryptoFunctions.
#include <openssl/evp.h>

#include <string>

#include "platform/posix/shared_library.h"

namespace platform::posix {

// The EVP functions the digests use, resolved from the opened library.
struct CryptoFunctions {
  decltype(&EVP_MD_fetch) MdFetch = nullptr;
  decltype(&EVP_MD_free) MdFree = nullptr;
  decltype(&EVP_MD_CTX_new) MdCtxNew = nullptr;
  decltype(&EVP_MD_CTX_free) MdCtxFree = nullptr;
  decltype(&EVP_DigestInit_ex2) DigestInit = nullptr;
  decltype(&EVP_DigestUpdate) DigestUpdate = nullptr;
  decltype(&EVP_DigestFinal_ex) DigestFinal = nullptr;
};

// One shared library opened by its file name (dlopen) with every function of
// CryptoFunctions resolved. A library that cannot be opened or lacks one of
// them is not an exception: Loaded() is false, Error() holds the loader's
// message, and no function is set (such a library is closed again). A loaded library stays loaded until the process
// ends (libcrypto keeps per-thread and exit-time state of its own, so it is
// never closed). Once constructed, every member may be read from any thread.
class CryptoLibrary : public LoadedFunctions<CryptoFunctions> {
 public:
  explicit CryptoLibrary(const char* fileName);
};

// The system's libcrypto (libcrypto.so.3, OpenSSL 3), opened by the first
// call. May be called from any thread: concurrent first calls open it once
// and all see the same answer, a failed one included (it is not retried).
const CryptoLibrary& SystemCryptoLibrary();

}  // namespace platform::posix
