#pragma once
// The version-information resource of an executable, read into one record of
// named strings per translation that the resource declares.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pe/version_reader.h"
#include "support/exception.h"

DSC_DECLARE_EXCEPTION(EVersionInfoError, Exception);

// The strings of one translation.
struct TVIStringInfoItem {
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
  std::string CodePageText;  // "1200 - Unicode UTF-16, ..."
  std::string LanguageName;
  std::string ProductName;
  std::string ProductVersion;
  std::string FileVersion;
  std::string FileDescription;
  std::string OriginalFileName;
  std::string InternalName;
  std::string CompanyName;
  std::string LegalCopyright;
  std::string LegalTrademarks;
  std::string PrivateBuild;
  std::string SpecialBuild;
  std::string Comments;
  // Every string of the translation's table, the twelve above included, in
  // the order the resource stores them.
  std::vector<std::pair<std::string, std::string>> Strings;
};

// The twelve named strings of a translation's table, in the order of the
// fields above, with the names the resource files them under.
struct TVIStringField {
  std::string_view Name;  // "ProductName", ...
  std::string TVIStringInfoItem::*Field;
};
extern const TVIStringField VersionStringFields[12];

// The labelled block of Item, every line beginning with Indent: the two
// translation lines and the language lines when asked for, the eight main
// strings always, the four optional ones when not empty; no trailing line
// break or blanks.
std::string VersionInfoItemText(const TVIStringInfoItem& item, bool showTranslation,
                                bool showLanguage, const std::string& indent);

class TVXVersionInfo {
 public:
  // Reads FileName at once; never throws: the outcome is Valid and ErrorCode.
  // Without nameLanguages every LanguageName stays empty: naming a language
  // asks the system's locale data (ICU on Linux, opened on first use), which
  // a caller that never shows the name need not pay for.
  explicit TVXVersionInfo(const std::string& fileName, bool nameLanguages = true);
  ~TVXVersionInfo();
  TVXVersionInfo(const TVXVersionInfo&) = delete;
  TVXVersionInfo& operator=(const TVXVersionInfo&) = delete;

  void Clear();
  std::int32_t Count() const;
  // A copy of entry Index; EVersionInfoError when Index is out of range.
  TVIStringInfoItem GetItem(std::int32_t index) const;
  // VersionInfoItemText of Item.
  std::string InfoText(const TVIStringInfoItem& item, bool showTranslation, bool showLanguage,
                       const std::string& indent) const;

  // ErrorCode values: the step at which the read stopped.
  static constexpr std::int32_t kErrorNone = 0;
  static constexpr std::int32_t kErrorFileMissing = 10;
  static constexpr std::int32_t kErrorNoResource = 11;
  static constexpr std::int32_t kErrorReadFailed = 12;
  static constexpr std::int32_t kErrorNoTranslation = 13;
  static constexpr std::int32_t kErrorEmptyTranslation = 14;
  static constexpr std::int32_t kErrorBadTranslationLength = 15;

  std::int32_t EnglishItemIndex = -1;
  std::string FileName;
  pe::FixedFileInfo FixedFileInfo{};
  std::uint16_t FileVersionMajor = 0;
  std::uint16_t FileVersionMinor = 0;
  std::uint16_t FileVersionRelease = 0;
  std::uint16_t FileVersionBuild = 0;
  bool Valid = false;
  std::int32_t ErrorCode = 0;
  bool FixedInfoPresent = false;
  std::vector<TVIStringInfoItem> Items;

 private:
  void Read(bool nameLanguages);
};
