/*
 * Writes bytes to standard output and standard error through their file descriptors, reports where
 * the two lead, and converts UTF-8 text to a numbered code page. Both writers share one loop that
 * finishes partial writes. The attribute and code page setters ignore their argument. Only
 * conversion needs ICU, and only for non-empty text with a code page other than 65001; when no
 * converter opens or the conversion fails, the UTF-8 comes back unchanged.
 */
#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/posix/icu_library.h"

namespace platform {

namespace {

// On false, some of the bytes may already be out; reason is set only then, and may be null.
bool WriteAll(int fd, std::string_view bytes, std::string* reason) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      if (reason != nullptr) *reason = std::strerror(errno);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteStdOut(std::string_view bytes, std::string* reason) {
  return WriteAll(STDOUT_FILENO, bytes, reason);
}

bool WriteStdErr(std::string_view bytes) { return WriteAll(STDERR_FILENO, bytes, nullptr); }

bool StdErrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

TStdOutConsoleInfo QueryStdErrConsole() {
  TStdOutConsoleInfo info;
  info.IsConsole = StdErrIsTerminal();
  return info;
}

bool StdOutSharesStdErr() {
  struct stat out {};
  struct stat err {};
  if (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0) return false;
  // Device and inode together identify a file, so "2>&1" or one terminal behind both gives true.
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

std::string_view StdOutLineBreak() { return "\n"; }

TStdOutConsoleInfo QueryStdOutConsole() {
  TStdOutConsoleInfo info;
  info.IsConsole = ::isatty(STDOUT_FILENO) == 1;
  return info;
}

bool TextAttributeIsOutOfBand() { return false; }

bool SetStdOutTextAttribute(std::uint16_t) { return false; }

bool SetStdErrTextAttribute(std::uint16_t) { return false; }

std::uint32_t QueryConsoleOutputCodePage() { return 65001; }

bool ChangeConsoleOutputCodePage(std::uint32_t) { return true; }

namespace {

// Only ever made once ICU is loaded.
struct TConverterCloser {
  void operator()(UConverter* c) const { posix::SystemIcuLibrary().Functions().CnvClose(c); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// ICU's converter for a Windows code page number, or none.
TConverter OpenConverter(const posix::IcuFunctions& icu, std::uint32_t codePage) {
  std::string names[3];
  switch (codePage) {
    case 1200: names[0] = "UTF-16LE"; break;
    case 1201: names[0] = "UTF-16BE"; break;
    case 12000: names[0] = "UTF-32LE"; break;
    case 12001: names[0] = "UTF-32BE"; break;
    case 20127: names[0] = "US-ASCII"; break;
    case 54936: names[0] = "GB18030"; break;
    case 20866: names[0] = "KOI8-R"; break;
    case 21866: names[0] = "KOI8-U"; break;
    default:
      if (codePage >= 28591 && codePage <= 28606) {
        // 28592 gives "ISO-8859-2".
        names[0] = "ISO-8859-" + std::to_string(codePage - 28590);
      } else {
        // ICU may know the number under any of these prefixes; 1252 tries "windows-1252",
        // "ibm-1252", then "cp1252", and the first that opens wins.
        names[0] = "windows-" + std::to_string(codePage);
        names[1] = "ibm-" + std::to_string(codePage);
        names[2] = "cp" + std::to_string(codePage);
      }
  }
  for (const std::string& name : names) {
    if (name.empty()) continue;
    UErrorCode status = U_ZERO_ERROR;
    TConverter converter(icu.CnvOpen(name.c_str(), &status));
    if (U_SUCCESS(status) && converter) return converter;
  }
  return nullptr;
}

}  // namespace

std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage) {
  if (codePage == 65001 || utf8.empty()) return std::string(utf8);
  const posix::IcuFunctions& icu = posix::RequireIcu();
  TConverter target = OpenConverter(icu, codePage);
  if (!target) return std::string(utf8);
  UErrorCode status = U_ZERO_ERROR;
  TConverter source(icu.CnvOpen("UTF-8", &status));
  if (U_FAILURE(status)) return std::string(utf8);

  // Room for UTF-32, where one ASCII byte becomes four: 10 bytes need 40 of the 56. A result that
  // doesn't fit counts as a failure below.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* dest = out.data();
  const char* src = utf8.data();
  // Null pivot arguments make ICU use its own UTF-16 buffer, which requires the whole input in one
  // flushed call. It moves dest past the last byte written, which gives the final length.
  icu.CnvConvertEx(target.get(), source.get(), &dest, out.data() + out.size(), &src,
                 utf8.data() + utf8.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                 &status);
  if (U_FAILURE(status)) return std::string(utf8);
  out.resize(static_cast<std::size_t>(dest - out.data()));
  return out;
}

}  // namespace platform
