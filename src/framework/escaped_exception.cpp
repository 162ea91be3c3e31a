/*
 * Rethrows the stored exception so that handlers can sort it by type, then writes its line and
 * returns the exit code.
 */
#include "framework/escaped_exception.h"

#include <new>
#include <string>

#include "console/output.h"
#include "support/exception.h"

namespace {

int Report(const std::string& className, const std::string& message, int exitCode) {
  Messages().WriteLn(className + ": " + message);
  return exitCode;
}

}  // namespace

int ReportEscapedException(std::exception_ptr escaped) {
  try {
    // The pointer must hold an exception: rethrowing null is undefined. The first matching handler
    // wins, so bad_alloc stands before its base std::exception.
    std::rethrow_exception(escaped);
  } catch (const EConvertError& e) {
    return Report(e.ClassName(), e.Message(), 2);
  } catch (const Exception& e) {
    return Report(e.ClassName(), e.Message(), 1);
  } catch (const std::bad_alloc&) {
    return Report("EOutOfMemory", "Out of memory", 1);
  } catch (const std::exception& e) {
    return Report("Exception", e.what(), 1);
  } catch (...) {
    return Report("Exception", "Unknown error", 1);
  }
}
