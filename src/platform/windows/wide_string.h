#pragma once
// UTF-8 <-> UTF-16 for the wide Windows calls. Windows-only; used by the
// implementations in this folder.
#include <string>
#include <string_view>

namespace platform::win {

std::wstring ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view utf16);
std::string FromWide(const wchar_t* utf16);  // null-terminated; nullptr gives ""

}  // namespace platform::win
