/*
 * Checks digests against known values, the life of a context, and on Linux the loading of the
 * library behind it. Contexts are made, fed through Update and ended by one Finish, whose bytes
 * are compared as hex text. The loading tests compare the shared library object across threads and
 * build separate ones from unsuitable file names.
 */
#include "platform/digest.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "platform/posix/crypto_library.h"
#endif

namespace {

using platform::DigestAlgorithm;
using platform::DigestContext;

// Gives two lowercase digits per byte, high half first, so 0x0a becomes "0a" and leading zeros
// stay.
std::string Hex(const std::uint8_t* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

// The digest of data fed in pieces of the given size.
std::string DigestInPieces(DigestAlgorithm algorithm, const std::string& data, std::size_t piece) {
  DigestContext context(algorithm);
  EXPECT_TRUE(context.Ok());
  EXPECT_EQ(context.Reason(), "");
  for (std::size_t at = 0; at < data.size(); at += piece)
    context.Update(data.data() + at, std::min(piece, data.size() - at));
  // The buffer fits the longest digest. Shorter ones leave its tail unwritten, so only
  // DigestLength bytes may be read.
  std::uint8_t out[platform::kMaxDigestLength];
  EXPECT_TRUE(context.Finish(out));
  return Hex(out, platform::DigestLength(algorithm));
}

TEST(DigestContext, KnownDigestsWhateverThePieces) {
  const std::string million(1000000, 'a');
  const struct {
    DigestAlgorithm algorithm;
    std::string data;
    const char* hex;
  } cases[] = {
      {DigestAlgorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {DigestAlgorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {DigestAlgorithm::Sha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {DigestAlgorithm::Md5, million, "7707d6ae4e027c70eea2a935c2296f21"},
      {DigestAlgorithm::Sha1, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {DigestAlgorithm::Sha256, million,
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The first size exceeds the million bytes, so all go in one Update. 63 is one short of the
  // 64-byte block these algorithms work on, so pieces keep crossing block borders; 64512 is a
  // whole number of blocks.
  for (const auto& c : cases)
    for (const std::size_t piece :
         {std::size_t{1} << 20, std::size_t{1}, std::size_t{63}, std::size_t{64512}}) {
      // Single bytes are fed for "abc" only; the long text would take a million Update calls per
      // algorithm.
      if (piece == 1 && c.data.size() > 1000) continue;
      EXPECT_EQ(DigestInPieces(c.algorithm, c.data, piece), c.hex) << "pieces of " << piece;
    }
}

TEST(DigestContext, ASpentContextCannotFinishAgain) {
  DigestContext context(DigestAlgorithm::Sha256);
  std::uint8_t out[platform::kMaxDigestLength];
  // Nothing was fed, so this is the digest of empty input, which is a valid result and no failure.
  ASSERT_TRUE(context.Finish(out));
  EXPECT_EQ(Hex(out, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Even a successful Finish clears Ok, so Ok turning false does not by itself mean that the
  // digest failed.
  EXPECT_FALSE(context.Ok());
  EXPECT_FALSE(context.Finish(out));
}

TEST(DigestContext, ManyContextsAtOnce) {
  // Each file gets fresh contexts; several algorithms run side by side.
  for (int round = 0; round < 200; ++round) {
    DigestContext md5(DigestAlgorithm::Md5), sha1(DigestAlgorithm::Sha1),
        sha256(DigestAlgorithm::Sha256);
    for (DigestContext* c : {&md5, &sha1, &sha256}) c->Update("abc", 3);
    // All three share this buffer, so a digest must be compared before the next Finish overwrites
    // it. For SHA-1 only success is checked.
    std::uint8_t out[platform::kMaxDigestLength];
    ASSERT_TRUE(md5.Finish(out));
    ASSERT_EQ(Hex(out, 16), "900150983cd24fb0d6963f7d28e17f72");
    ASSERT_TRUE(sha1.Finish(out));
    ASSERT_TRUE(sha256.Finish(out));
    ASSERT_EQ(Hex(out, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  }
}

#ifndef _WIN32
using platform::posix::CryptoLibrary;

TEST(CryptoLibrary, OpensTheSystemLibraryOnceForEveryThread) {
  std::vector<const CryptoLibrary*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes its own element, and the vector has its full size beforehand, so no element
  // moves and no lock is needed.
  for (auto& slot : seen)
    threads.emplace_back([&slot] { slot = &platform::posix::SystemCryptoLibrary(); });
  // Joining comes before the reads below, which would otherwise race with the threads' writes.
  for (auto& thread : threads) thread.join();
  for (const CryptoLibrary* library : seen) EXPECT_EQ(library, seen[0]);
  EXPECT_TRUE(seen[0]->Loaded());
}

TEST(CryptoLibrary, ALibraryThatCannotServeIsNotLoaded) {
  // One that is not there, and one that loads but is no libcrypto.
  for (const char* fileName : {"libdirscry-absent.so.1", "libm.so.6"}) {
    // These objects are built directly from a file name, apart from the one that
    // SystemCryptoLibrary shares.
    const CryptoLibrary library(fileName);
    EXPECT_FALSE(library.Loaded()) << fileName;
    // The loader's message names the library ("...: cannot open shared
    // object file: ...", "...: undefined symbol: EVP_MD_fetch").
    EXPECT_NE(library.Error().find(fileName), std::string::npos) << library.Error();
    // A failed load must leave the function pointers null even when the file itself could be
    // opened, as libm can.
    EXPECT_EQ(library.Functions().MdFetch, nullptr) << fileName;
    EXPECT_EQ(library.Functions().DigestUpdate, nullptr) << fileName;
  }
}
#endif

}  // namespace
