#pragma once
// MD5, SHA-1 and SHA-256 from the system's cryptographic library (OpenSSL's
// libcrypto on Linux, opened when the first context is made; CNG on
// Windows). Each algorithm is loaded once per run, on first use. Where the
// library or an algorithm cannot be loaded, every context fails (Ok() is
// false) and the program goes on without that digest. May be used from any
// thread: each thread feeds contexts of its own (a context is used by one
// thread at a time).
#include <cstddef>
#include <cstdint>

namespace platform {

enum class DigestAlgorithm { Md5, Sha1, Sha256 };

inline constexpr std::size_t kMaxDigestLength = 32;
constexpr std::size_t DigestLength(DigestAlgorithm algorithm) {
  return algorithm == DigestAlgorithm::Md5 ? 16 : algorithm == DigestAlgorithm::Sha1 ? 20 : 32;
}

// One running digest. Fed block by block; Finish writes DigestLength bytes.
// A context whose set-up or feeding failed reports it through Ok() and
// Finish(), never by an exception.
class DigestContext {
 public:
  explicit DigestContext(DigestAlgorithm algorithm);
  ~DigestContext();
  DigestContext(const DigestContext&) = delete;
  DigestContext& operator=(const DigestContext&) = delete;

  DigestAlgorithm Algorithm() const { return algorithm_; }
  bool Ok() const { return ok_; }
  void Update(const void* data, std::size_t size);
  // Writes the digest to out (at least DigestLength bytes); false on failure.
  // The context is spent afterwards.
  bool Finish(std::uint8_t* out);

 private:
  DigestAlgorithm algorithm_;
  bool ok_ = false;
  void* state_ = nullptr;
};

}  // namespace platform
