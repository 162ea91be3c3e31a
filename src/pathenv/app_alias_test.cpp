#include "pathenv/app_alias.h"

#include <gtest/gtest.h>

namespace pathenv {
namespace {

void Append16(std::string& data, std::u16string_view text) {
  for (char16_t c : text) {
    data += static_cast<char>(c & 0xFF);
    data += static_cast<char>(c >> 8);
  }
  data.append(2, '\0');
}

// Reparse data as Windows keeps it on a WindowsApps stub: tag, data length,
// reserved, version 3, then package, application, target and app type.
std::string AliasData(std::uint32_t tag, std::u16string_view target) {
  std::string body("\x03\0\0\0", 4);
  Append16(body, u"Microsoft.WindowsTerminal_8wekyb3d8bbwe");
  Append16(body, u"Microsoft.WindowsTerminal_8wekyb3d8bbwe!App");
  Append16(body, target);
  Append16(body, u"0");
  std::string data;
  for (int i = 0; i < 4; ++i) data += static_cast<char>((tag >> (8 * i)) & 0xFF);
  data += static_cast<char>(body.size() & 0xFF);
  data += static_cast<char>(body.size() >> 8);
  data.append(2, '\0');
  return data + body;
}

TEST(AppAlias, ReadsPackageApplicationAndTarget) {
  const auto alias = ParseAppExecLink(AliasData(
      kAppExecLinkTag, u"C:\\Program Files\\WindowsApps\\Microsoft.WindowsTerminal\\wt\u00e9.exe"));
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->PackageId, "Microsoft.WindowsTerminal_8wekyb3d8bbwe");
  EXPECT_EQ(alias->AppUserModelId, "Microsoft.WindowsTerminal_8wekyb3d8bbwe!App");
  EXPECT_EQ(alias->Target,
            "C:\\Program Files\\WindowsApps\\Microsoft.WindowsTerminal\\wt\xc3\xa9.exe");
}

TEST(AppAlias, NoneForOtherTagsOrCutData) {
  const std::string good = AliasData(kAppExecLinkTag, u"C:\\x.exe");
  EXPECT_FALSE(ParseAppExecLink(AliasData(0xA000000C, u"C:\\x.exe")));  // a symbolic link
  EXPECT_FALSE(ParseAppExecLink(good.substr(0, 11)));
  // Cut inside the target: the data length says more than there is.
  EXPECT_FALSE(ParseAppExecLink(good.substr(0, good.size() - 20)));
  EXPECT_FALSE(ParseAppExecLink(AliasData(kAppExecLinkTag, u"")));
}

}  // namespace
}  // namespace pathenv
