/*
 * Checks that a checksum file's bytes arrive unchanged however many threads read it, and that a
 * missing file or a directory is refused.
 */
#include "checksums/checksum_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/temp_tree_for_tests.h"

namespace checksums {
namespace {

TEST(ChecksumText, ReadsAFileInPartsAsItStands) {
  TempTree tree;
  std::string data;
  // Just over 5 MiB makes six parts, the last one short; the rising numbers would show a misplaced
  // part.
  for (int i = 0; data.size() < 5 * 1024 * 1024 + 17; ++i) data += std::to_string(i) + "\n";
  const std::string name = tree.File("sums.txt", data);
  for (const unsigned threads : {1u, 4u}) {
    ChecksumText text;
    std::string reason;
    ASSERT_TRUE(text.Read(name, threads, reason)) << reason;
    EXPECT_TRUE(text.Bytes() == data) << threads;
  }
  ChecksumText empty;
  std::string reason;
  // Size 0 makes ReadInParts give up, and the whole-file read then succeeds.
  ASSERT_TRUE(empty.Read(tree.File("empty.txt"), 4, reason));
  EXPECT_EQ(empty.Bytes(), "");
  ChecksumText missing;
  EXPECT_FALSE(missing.Read(tree.Path("missing.txt"), 4, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(ChecksumText().Read(tree.Root(), 4, reason));  // a directory
}

}  // namespace
}  // namespace checksums
