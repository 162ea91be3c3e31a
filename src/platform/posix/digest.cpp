#include "platform/digest.h"

#include <openssl/evp.h>

namespace platform {
namespace {

// Fetching an implementation is the costly part of setting up a digest, so
// each algorithm is fetched once, when first needed, and kept for the run.
class FetchedDigest {
 public:
  explicit FetchedDigest(const char* name) : md_(EVP_MD_fetch(nullptr, name, nullptr)) {}
  ~FetchedDigest() { EVP_MD_free(md_); }
  FetchedDigest(const FetchedDigest&) = delete;
  FetchedDigest& operator=(const FetchedDigest&) = delete;
  const EVP_MD* Get() const { return md_; }

 private:
  EVP_MD* md_;
};

const EVP_MD* Implementation(DigestAlgorithm algorithm) {
  if (algorithm == DigestAlgorithm::Md5) {
    static const FetchedDigest md5("MD5");
    return md5.Get();
  }
  if (algorithm == DigestAlgorithm::Sha1) {
    static const FetchedDigest sha1("SHA1");
    return sha1.Get();
  }
  static const FetchedDigest sha256("SHA256");
  return sha256.Get();
}

EVP_MD_CTX* Ctx(void* state) { return static_cast<EVP_MD_CTX*>(state); }

}  // namespace

DigestContext::DigestContext(DigestAlgorithm algorithm) : algorithm_(algorithm) {
  const EVP_MD* md = Implementation(algorithm);
  if (md == nullptr) return;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return;
  state_ = ctx;
  ok_ = EVP_DigestInit_ex2(ctx, md, nullptr) == 1;
}

DigestContext::~DigestContext() { EVP_MD_CTX_free(Ctx(state_)); }

void DigestContext::Update(const void* data, std::size_t size) {
  if (ok_ && size > 0) ok_ = EVP_DigestUpdate(Ctx(state_), data, size) == 1;
}

bool DigestContext::Finish(std::uint8_t* out) {
  if (!ok_) return false;
  ok_ = false;  // a finished context cannot be fed again
  unsigned int length = 0;
  return EVP_DigestFinal_ex(Ctx(state_), out, &length) == 1 && length == DigestLength(algorithm_);
}

}  // namespace platform
