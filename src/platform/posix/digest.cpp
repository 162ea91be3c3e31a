#include "platform/digest.h"

#include "platform/posix/crypto_library.h"

namespace platform {
namespace {

using posix::CryptoFunctions;

// The opened libcrypto's functions, or null when it could not be loaded:
// then every context fails to set up and each file's digest is reported as
// not calculated, through the same path as an unreadable file.
const CryptoFunctions* Crypto() {
  const posix::CryptoLibrary& library = posix::SystemCryptoLibrary();
  return library.Loaded() ? &library.Functions() : nullptr;
}

// Fetching an implementation is the costly part of setting up a digest, so
// each algorithm is fetched once, when first needed, and kept for the run.
class FetchedDigest {
 public:
  FetchedDigest(const CryptoFunctions& crypto, const char* name)
      : crypto_(crypto), md_(crypto.MdFetch(nullptr, name, nullptr)) {}
  ~FetchedDigest() { crypto_.MdFree(md_); }
  FetchedDigest(const FetchedDigest&) = delete;
  FetchedDigest& operator=(const FetchedDigest&) = delete;
  const EVP_MD* Get() const { return md_; }

 private:
  const CryptoFunctions& crypto_;
  EVP_MD* md_;
};

const char* AlgorithmName(DigestAlgorithm algorithm) {
  return algorithm == DigestAlgorithm::Md5    ? "MD5"
         : algorithm == DigestAlgorithm::Sha1 ? "SHA1"
                                              : "SHA256";
}

const EVP_MD* Implementation(const CryptoFunctions& crypto, DigestAlgorithm algorithm) {
  if (algorithm == DigestAlgorithm::Md5) {
    static const FetchedDigest md5(crypto, AlgorithmName(algorithm));
    return md5.Get();
  }
  if (algorithm == DigestAlgorithm::Sha1) {
    static const FetchedDigest sha1(crypto, AlgorithmName(algorithm));
    return sha1.Get();
  }
  static const FetchedDigest sha256(crypto, AlgorithmName(algorithm));
  return sha256.Get();
}

EVP_MD_CTX* Ctx(void* state) { return static_cast<EVP_MD_CTX*>(state); }

}  // namespace

DigestContext::DigestContext(DigestAlgorithm algorithm) : algorithm_(algorithm) {
  const CryptoFunctions* crypto = Crypto();
  if (crypto == nullptr) {
    Fail(posix::SystemCryptoLibrary().Error());
    return;
  }
  const EVP_MD* md = Implementation(*crypto, algorithm);
  if (md == nullptr) {
    Fail(std::string("libcrypto has no ") + AlgorithmName(algorithm) + " implementation");
    return;
  }
  EVP_MD_CTX* ctx = crypto->MdCtxNew();
  if (ctx == nullptr) {
    Fail("EVP_MD_CTX_new failed");
    return;
  }
  state_ = ctx;
  ok_ = crypto->DigestInit(ctx, md, nullptr) == 1;
  if (!ok_) Fail("EVP_DigestInit_ex2 failed");
}

// A context with state was made through the loaded library, so Crypto() is
// not null wherever state_ is set.
DigestContext::~DigestContext() {
  if (state_ != nullptr) Crypto()->MdCtxFree(Ctx(state_));
}

void DigestContext::Update(const void* data, std::size_t size) {
  if (ok_ && size > 0 && Crypto()->DigestUpdate(Ctx(state_), data, size) != 1)
    Fail("EVP_DigestUpdate failed");
}

bool DigestContext::Finish(std::uint8_t* out) {
  if (!ok_) return false;
  ok_ = false;  // a finished context cannot be fed again
  unsigned int length = 0;
  if (Crypto()->DigestFinal(Ctx(state_), out, &length) == 1 && length == DigestLength(algorithm_))
    return true;
  Fail("EVP_DigestFinal_ex failed");
  return false;
}

}  // namespace platform
