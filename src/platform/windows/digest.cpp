/*
 * Computes MD5, SHA-1 and SHA-256 digests with the Windows CNG library. A context takes the shared
 * provider for its algorithm, creates its own hash object there, is fed through Update and gives
 * its digest once through Finish. Failures are recorded with the system's words, and ok_ guards
 * the later calls from using a hash object that was not created or is already finished.
 */
#include "platform/digest.h"

#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <vector>

#include "platform/windows/system_error.h"

namespace platform {
namespace {

// An algorithm provider is opened once, when first needed, and kept for the
// run; opening it is far costlier than creating a hash object.
class Provider {
 public:
  explicit Provider(LPCWSTR name) {
    const NTSTATUS opened = BCryptOpenAlgorithmProvider(&handle_, name, nullptr, 0);
    if (!BCRYPT_SUCCESS(opened)) {
      handle_ = nullptr;
      failure_ = win::StatusText(opened);
      return;
    }
    // If the length cannot be read it stays 0, and the hash object is then created without a
    // buffer, which leaves its memory to the system.
    DWORD length = 0;
    ULONG got = 0;
    if (BCRYPT_SUCCESS(BCryptGetProperty(handle_, BCRYPT_OBJECT_LENGTH,
                                         reinterpret_cast<PUCHAR>(&length), sizeof length, &got,
                                         0)))
      objectLength_ = length;
  }
  ~Provider() {
    if (handle_ != nullptr) BCryptCloseAlgorithmProvider(handle_, 0);
  }
  // A copy would close the same handle twice.
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  BCRYPT_ALG_HANDLE Handle() const { return handle_; }
  DWORD ObjectLength() const { return objectLength_; }
  // Why Handle() is null, in the system's words.
  const std::string& Failure() const { return failure_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
  std::string failure_;
  DWORD objectLength_ = 0;
};

// Each provider is a function-local static: it is opened on the first request for its algorithm,
// and the language makes that safe when several threads ask at once. A failed opening is kept too
// and not tried again.
const Provider& ProviderFor(DigestAlgorithm algorithm) {
  if (algorithm == DigestAlgorithm::Md5) {
    static const Provider md5(BCRYPT_MD5_ALGORITHM);
    return md5;
  }
  if (algorithm == DigestAlgorithm::Sha1) {
    static const Provider sha1(BCRYPT_SHA1_ALGORITHM);
    return sha1;
  }
  static const Provider sha256(BCRYPT_SHA256_ALGORITHM);
  return sha256;
}

// The hash works inside the object buffer, so the vector must not be resized or freed while the
// hash exists.
struct HashState {
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> object;  // the hash object's memory, owned by us
};

HashState* State(void* state) { return static_cast<HashState*>(state); }

}  // namespace

DigestContext::DigestContext(DigestAlgorithm algorithm) : algorithm_(algorithm) {
  const Provider& provider = ProviderFor(algorithm);
  if (provider.Handle() == nullptr) {
    Fail(provider.Failure());
    return;
  }
  auto* state = new HashState;
  // Stored before the hash is created, so that the destructor frees the state even when creation
  // fails.
  state_ = state;
  state->object.resize(provider.ObjectLength());
  const NTSTATUS created =
      BCryptCreateHash(provider.Handle(), &state->hash,
                       state->object.empty() ? nullptr : state->object.data(),
                       static_cast<ULONG>(state->object.size()), nullptr, 0, 0);
  ok_ = BCRYPT_SUCCESS(created);
  if (!ok_) {
    // Null tells the destructor that there is no hash to destroy.
    state->hash = nullptr;
    Fail(win::StatusText(created));
  }
}

DigestContext::~DigestContext() {
  HashState* state = State(state_);
  if (state == nullptr) return;
  // The hash goes first, as its memory belongs to the state deleted next.
  if (state->hash != nullptr) BCryptDestroyHash(state->hash);
  delete state;
}

void DigestContext::Update(const void* data, std::size_t size) {
  // BCryptHashData takes 32-bit lengths: feed larger inputs in pieces.
  const auto* bytes = static_cast<const UCHAR*>(data);
  while (ok_ && size > 0) {
    // For example, 2.5 GiB is fed as two pieces of 1 GiB and one of 0.5 GiB; the digest does not
    // depend on the split.
    const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
    const NTSTATUS fed = BCryptHashData(State(state_)->hash, const_cast<PUCHAR>(bytes), piece, 0);
    if (!BCRYPT_SUCCESS(fed)) Fail(win::StatusText(fed));
    bytes += piece;
    size -= piece;
  }
}

// The caller's buffer must hold DigestLength bytes for the algorithm. A second call returns false
// and leaves the buffer alone.
bool DigestContext::Finish(std::uint8_t* out) {
  if (!ok_) return false;
  ok_ = false;  // a finished hash object cannot be fed again
  const NTSTATUS finished =
      BCryptFinishHash(State(state_)->hash, out, static_cast<ULONG>(DigestLength(algorithm_)), 0);
  if (BCRYPT_SUCCESS(finished)) return true;
  Fail(win::StatusText(finished));
  return false;
}

}  // namespace platform
