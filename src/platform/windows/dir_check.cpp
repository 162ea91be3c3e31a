// Directory checks on Windows: the attributes for the kind, a listing start
// for the right to list.
#include "platform/dir_check.h"

#include <windows.h>

#include "platform/usable_name.h"
#include "platform/windows/system_error.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_string.h"

namespace platform {

DirectoryCheck CheckDirectory(const std::string& dir) {
  DirectoryCheck check;
  if (!UsableName(dir)) {
    check.Reason = win::SystemErrorText(ERROR_PATH_NOT_FOUND);
    return check;
  }
  const std::wstring wide = win::LongPathForm(dir);
  const DWORD attrs = GetFileAttributesW(wide.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    check.Kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH
                     ? DirectoryCheck::kMissing
                     : DirectoryCheck::kUnreachable;
    check.Reason = win::SystemErrorText(error);
    return check;
  }
  if ((attrs & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    check.Kind = DirectoryCheck::kNotDirectory;
    return check;
  }
  check.Kind = DirectoryCheck::kDirectory;
  check.Identity = GetFileIdentity(dir);

  std::wstring pattern = wide;
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {  // an empty listing is still a listing
      check.Readable = false;
      check.ReadReason = win::SystemErrorText(error);
    }
  } else {
    FindClose(find);
  }
  return check;
}

}  // namespace platform
