#pragma once
// Errors of the file stream classes.
#include <string>
#include <utility>

#include "support/exception.h"

// A stream that cannot be opened, read or changed. The message is the
// program's own text ("Unable to open file ..."); Reason, kept apart from it,
// is why in the system's words ("Permission denied"), where one was given.
class EStreamError : public Exception {
 public:
  explicit EStreamError(std::string message, std::string reason = {})
      : Exception(std::move(message)), reason_(std::move(reason)) {}
  const char* ClassName() const noexcept override { return "EStreamError"; }
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};
DSC_DECLARE_EXCEPTION(EFCreateError, EStreamError);
DSC_DECLARE_EXCEPTION(EFOpenError, EStreamError);
// A 64-bit size or offset that does not fit the 32-bit form it is passed to.
DSC_DECLARE_EXCEPTION(ERangeError, Exception);
