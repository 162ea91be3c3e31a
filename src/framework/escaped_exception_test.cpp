/*
 * Throws one exception of each kind through ReportEscapedException and compares the exit code
 * together with the exact line captured from Messages().
 */
#include "framework/escaped_exception.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "console/console_testing.h"
#include "console/output.h"
#include "support/exception.h"

namespace {

// A class of the test's own, to show that the line names the class thrown and not the Exception
// handler that caught it.
DSC_DECLARE_EXCEPTION(EFOpenError, Exception);

// make_exception_ptr stores a copy of the static type E, so the template parameter must be the
// very type to be reported.
template <typename E>
std::pair<int, std::string> Escape(E e) {
  console_testing::ScopedConsole noConsole(false);
  TOutputCapture texts;
  TOutputCapture messages(Messages());
  const int code = ReportEscapedException(std::make_exception_ptr(e));
  // A message: standard output stays empty.
  EXPECT_EQ(texts.Text(), "");
  return {code, messages.Text()};
}

TEST(EscapedException, OneLineAndAnExitCodeThatIsNeverSuccess) {
  using console_testing::Native;
  EXPECT_EQ(Escape(EConvertError("The char set in mask \"[z\" is not valid!")),
            std::make_pair(2, Native("EConvertError: The char set in mask \"[z\" is not valid!\r\n")));
  EXPECT_EQ(Escape(EFOpenError("Cannot open file \"x\"")),
            std::make_pair(1, Native("EFOpenError: Cannot open file \"x\"\r\n")));
  EXPECT_EQ(Escape(Exception("Exception! TVXStrList.GetItems: Index out of range")),
            std::make_pair(1, Native("Exception: Exception! TVXStrList.GetItems: Index out of range\r\n")));
  EXPECT_EQ(Escape(std::bad_alloc()), std::make_pair(1, Native("EOutOfMemory: Out of memory\r\n")));
  EXPECT_EQ(Escape(std::runtime_error("odd")), std::make_pair(1, Native("Exception: odd\r\n")));
  // An int matches none of the class handlers and reaches the catch-all.
  EXPECT_EQ(Escape(42), std::make_pair(1, Native("Exception: Unknown error\r\n")));
}

}  // namespace
