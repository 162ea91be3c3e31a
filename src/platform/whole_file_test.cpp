/*
 * Checks that a large binary file is read back unchanged, and that names which cannot be read give
 * a reason.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/temp_tree_for_tests.h"

namespace {

TEST(WholeFile, ReadsEveryByteOrSaysWhyNot) {
  TempTree tree;
  std::string data;
  // As 7 is odd, the pattern runs through all 256 byte values, zeros and line breaks included.
  for (int i = 0; i < 200000; ++i) data += static_cast<char>(i * 7);
  const std::string file = tree.File("data.bin", data);
  // ReadWholeFile appends, so text already in the buffer must survive.
  std::string bytes = "kept ";
  std::string reason;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes, reason)) << reason;
  EXPECT_EQ(bytes, "kept " + data);
  EXPECT_EQ(platform::FileReadProblem(file), "");

  for (const std::string& name : {tree.Path("missing.txt"), tree.Root(), std::string()}) {
    bytes.clear();
    reason.clear();
    EXPECT_FALSE(platform::ReadWholeFile(name, bytes, reason)) << name;
    EXPECT_FALSE(reason.empty()) << name;
    EXPECT_FALSE(platform::FileReadProblem(name).empty()) << name;
  }
}

}  // namespace
