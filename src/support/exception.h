#pragma once
// The root of the program's exceptions. Each class names itself, so that the
// main guard can print "ClassName: message" as the user expects.
#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// Declares an exception class NAME derived from BASE whose ClassName() is "NAME".
#define DSC_DECLARE_EXCEPTION(NAME, BASE)                              \
  class NAME : public BASE {                                           \
   public:                                                             \
    using BASE::BASE;                                                  \
    const char* ClassName() const noexcept override { return #NAME; }  \
  }

// Raised for a text the user gave that cannot be converted, such as a mask
// whose character set is not valid; the main guard ends with exit code 2.
DSC_DECLARE_EXCEPTION(EConvertError, Exception);
