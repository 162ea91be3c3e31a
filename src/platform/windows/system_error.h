#pragma once
// The system's own text for an error code, for messages. Windows-only; used
// by the implementations in this folder.
#include <windows.h>

#include <string>

namespace platform::win {

// FormatMessageW of code in UTF-8, without the trailing line break; "error N"
// when the system has no text for it.
std::string SystemErrorText(DWORD code);

// The same for an NTSTATUS (what CNG returns), through the Win32 error the
// system maps it to.
std::string StatusText(LONG status);

}  // namespace platform::win
