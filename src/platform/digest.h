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
#include <string>
#include <utility>

namespace platform {

enum class DigestAlgorithm { Md5, Sha1, Sha256 };

inline constexpr std::size_t kMaxDigestLength = 32;
constexpr std::size_t DigestLength(DigestAlgorithm algorithm) {
  return algorithm == DigestAlgorithm::Md5 ? 16 : algorithm == DigestAlgorithm::Sha1 ? 20 : 32;
}

// One running digest. Fed block by block; Finish writes DigestLength bytes.
// A context whose set-up or feeding failed reports it through Ok() and
// Finish(), never by an exception, and says why in Reason().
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
  // Why the context failed, in the library's or the system's words (the
  // loader's message for a libcrypto that cannot be used, the status text of
  // a failed CNG call); empty while it has not.
  const std::string& Reason() const { return reason_; }

 private:
  // Ends the context's use with the reason for it.
  void Fail(std::string reason) {
    ok_ = false;
    reason_ = std::move(reason);
  }

  DigestAlgorithm algorithm_;
  bool ok_ = false;
  void* state_ = nullptr;
  std::string reason_;
};

}  // namespace platform
