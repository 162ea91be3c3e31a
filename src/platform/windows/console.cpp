/*
 * Writes bytes to the standard streams, tells consoles from files and pipes, sets console colours
 * and converts UTF-8 to a console code page. The public functions fetch the standard handle on
 * each call and pass it to shared helpers, so a redirected handle is picked up at once. Writing
 * does no conversion: a caller who wants another code page runs Utf8ToCodePage first.
 */
#include "platform/console.h"

#include <windows.h>

#include <string>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_string.h"

namespace platform {

namespace {

HANDLE StdOut() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE StdErr() { return ::GetStdHandle(STD_ERROR_HANDLE); }

// GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
// fails, so both are tested.
bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// Loops because one WriteFile may take only part of the bytes. On failure, earlier pieces may
// already have been written. A null reason means the caller does not want the text.
bool WriteAll(HANDLE out, std::string_view bytes, std::string* reason) {
  if (!Valid(out)) {
    if (reason != nullptr) *reason = win::SystemErrorText(ERROR_INVALID_HANDLE);
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // WriteFile takes a 32-bit length, so larger texts go out in pieces of at most 1 GiB.
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    // A successful write of zero bytes also counts as failure, since the loop would otherwise
    // never end.
    if (!::WriteFile(out, p, chunk, &written, nullptr) || written == 0) {
      const DWORD error = ::GetLastError();
      if (reason != nullptr) *reason = win::SystemErrorText(error == 0 ? ERROR_WRITE_FAULT : error);
      return false;
    }
    p += written;
    left -= written;
  }
  return true;
}

// GetConsoleMode succeeds only on console handles, so a file, a pipe or the NUL device gives
// false.
bool IsConsole(HANDLE h) {
  DWORD mode = 0;
  return Valid(h) && ::GetConsoleMode(h, &mode) != 0;
}

// For anything but a console screen buffer the result keeps its default values.
TStdOutConsoleInfo QueryConsole(HANDLE h) {
  TStdOutConsoleInfo info;
  if (!Valid(h)) return info;
  CONSOLE_SCREEN_BUFFER_INFO csbi;
  ZeroMemory(&csbi, sizeof(csbi));
  if (::GetConsoleScreenBufferInfo(h, &csbi)) {
    info.IsConsole = true;
    info.Attributes = csbi.wAttributes;
  }
  return info;
}

// A disk file's identity; pipes and devices have none worth comparing.
bool DiskFileInfo(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
  return Valid(h) && ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info);
}

}  // namespace

bool WriteStdOut(std::string_view bytes, std::string* reason) {
  return WriteAll(StdOut(), bytes, reason);
}

bool WriteStdErr(std::string_view bytes) { return WriteAll(StdErr(), bytes, nullptr); }

bool StdErrIsTerminal() { return IsConsole(StdErr()); }

TStdOutConsoleInfo QueryStdErrConsole() { return QueryConsole(StdErr()); }

// Different handles can still lead to one disk file, which volume serial number and file index
// together identify. Two handles to the same pipe are not recognised unless the handle values are
// equal.
bool StdOutSharesStdErr() {
  const HANDLE out = StdOut();
  const HANDLE err = StdErr();
  if (!Valid(out) || !Valid(err)) return false;
  // A process has one console, whichever handles lead to it.
  if (out == err || (IsConsole(out) && IsConsole(err))) return true;
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return DiskFileInfo(out, a) && DiskFileInfo(err, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

std::string_view StdOutLineBreak() { return "\r\n"; }

TStdOutConsoleInfo QueryStdOutConsole() { return QueryConsole(StdOut()); }

bool TextAttributeIsOutOfBand() { return true; }

bool SetStdOutTextAttribute(std::uint16_t attribute) {
  const HANDLE out = StdOut();
  return Valid(out) && ::SetConsoleTextAttribute(out, attribute) != 0;
}

bool SetStdErrTextAttribute(std::uint16_t attribute) {
  const HANDLE err = StdErr();
  return Valid(err) && ::SetConsoleTextAttribute(err, attribute) != 0;
}

std::uint32_t QueryConsoleOutputCodePage() { return ::GetConsoleOutputCP(); }

bool ChangeConsoleOutputCodePage(std::uint32_t codePage) {
  return ::SetConsoleOutputCP(codePage) != 0;
}

// Falls back to the unchanged UTF-8 bytes when the code page is not valid or the conversion yields
// nothing. Characters the code page lacks become its default character, without an error.
std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage) {
  if (codePage == CP_UTF8 || utf8.empty()) return std::string(utf8);
  const std::wstring wide = win::ToWide(utf8);
  if (codePage == 1200 || codePage == 1201) {
    // UTF-16 is no multi-byte code page; its bytes are the wide text itself.
    std::string out;
    out.reserve(wide.size() * 2);
    // 1200 is little-endian and 1201 big-endian: "A" (0x0041) gives 41 00 for the first and 00 41
    // for the second. Surrogate pairs pass through as two units.
    for (wchar_t ch : wide) {
      const char lo = static_cast<char>(ch & 0xFF);
      const char hi = static_cast<char>((ch >> 8) & 0xFF);
      out += codePage == 1200 ? lo : hi;
      out += codePage == 1200 ? hi : lo;
    }
    return out;
  }
  if (!::IsValidCodePage(codePage)) return std::string(utf8);
  const int size = static_cast<int>(wide.size());
  // The first call only measures. As the length is passed explicitly, neither the count nor the
  // output includes a terminating zero.
  const int n = ::WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string(utf8);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(codePage, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace platform
