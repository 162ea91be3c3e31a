/*
 * Loads the version resource of a file and turns it into one record per translation, or into an
 * error code for the step that stopped it. The constructor does the whole read: it resets the
 * state, takes the optional fixed numbers, checks the translation table, then uses each four-byte
 * entry to build the key under which that translation's strings are queried. A table of names and
 * member pointers lets one loop direct every named string to its field. Laying a record out as
 * text is a separate step that needs only the record.
 */
#include "versioninfo/version_info.h"

#include <cstdio>

#include "platform/filesystem.h"
#include "platform/version_resource.h"
#include "versioninfo/code_page_names.h"
#include "versioninfo/version_resource.h"

namespace {

constexpr std::uint16_t kLanguageEnglishUs = 0x0409;

// Gives eight lower-case hex digits, language first, each half padded with zeros: 0x0409 and 1200
// become "040904b0".
std::string TranslationKey(std::uint16_t language, std::uint16_t codePage) {
  char key[16];
  std::snprintf(key, sizeof key, "%4.4x%4.4x", static_cast<unsigned>(language),
                static_cast<unsigned>(codePage));
  return key;
}

}  // namespace

// Read pairs each name with its field by position in this table and sizes its own arrays with the
// same 12, so a new entry means changing both places.
const TVIStringField VersionStringFields[12] = {
    {"ProductName", &TVIStringInfoItem::ProductName},
    {"ProductVersion", &TVIStringInfoItem::ProductVersion},
    {"FileVersion", &TVIStringInfoItem::FileVersion},
    {"FileDescription", &TVIStringInfoItem::FileDescription},
    {"OriginalFileName", &TVIStringInfoItem::OriginalFileName},
    {"InternalName", &TVIStringInfoItem::InternalName},
    {"CompanyName", &TVIStringInfoItem::CompanyName},
    {"LegalCopyright", &TVIStringInfoItem::LegalCopyright},
    {"LegalTrademarks", &TVIStringInfoItem::LegalTrademarks},
    {"PrivateBuild", &TVIStringInfoItem::PrivateBuild},
    {"SpecialBuild", &TVIStringInfoItem::SpecialBuild},
    {"Comments", &TVIStringInfoItem::Comments},
};

TVXVersionInfo::TVXVersionInfo(const std::string& fileName, bool nameLanguages) {
  // Clear does not touch ErrorCode; each return path of Read sets it.
  Clear();
  FileName = fileName;
  Read(nameLanguages);
}

TVXVersionInfo::~TVXVersionInfo() { Clear(); }

void TVXVersionInfo::Clear() {
  FixedFileInfo = {};
  Valid = false;
  FixedInfoPresent = false;
  EnglishItemIndex = -1;
  Items.clear();
}

std::int32_t TVXVersionInfo::Count() const { return static_cast<std::int32_t>(Items.size()); }

TVIStringInfoItem TVXVersionInfo::GetItem(std::int32_t index) const {
  if (index < 0 || index >= Count()) {
    throw EVersionInfoError("Version information entry index out of range (" +
                            std::to_string(index) + ")");
  }
  return Items[static_cast<std::size_t>(index)];
}

void TVXVersionInfo::Read(bool nameLanguages) {
  // Whether the file exists is asked only when it could not be opened: the
  // outcome is the same, and a file listed with -vi is not looked up once
  // more just to learn that it is there.
  versioninfo::VersionResource resource;
  switch (resource.Load(FileName)) {
    case platform::VersionLoadResult::kLoaded: break;
    case platform::VersionLoadResult::kCannotOpen:
      // An attribute value of -1 is taken as a missing file; anything that exists but cannot be
      // opened counts as having no resource.
      ErrorCode = platform::GetFileAttrs(FileName) == -1 ? kErrorFileMissing : kErrorNoResource;
      return;
    case platform::VersionLoadResult::kNoResource: ErrorCode = kErrorNoResource; return;
    case platform::VersionLoadResult::kReadFailed: ErrorCode = kErrorReadFailed; return;
  }

  // A missing fixed part does not stop the read: the four version numbers stay 0 and the
  // translations are still collected.
  FixedInfoPresent = resource.QueryFixedInfo(FixedFileInfo);
  if (FixedInfoPresent) {
    // Each 32-bit value packs two numbers, the high word first: 0x00010002 gives major 1 and minor
    // 2.
    FileVersionMajor = static_cast<std::uint16_t>(FixedFileInfo.dwFileVersionMS >> 16);
    FileVersionMinor = static_cast<std::uint16_t>(FixedFileInfo.dwFileVersionMS & 0xFFFF);
    FileVersionRelease = static_cast<std::uint16_t>(FixedFileInfo.dwFileVersionLS >> 16);
    FileVersionBuild = static_cast<std::uint16_t>(FixedFileInfo.dwFileVersionLS & 0xFFFF);
  }

  std::string table;
  if (!resource.QueryBinary("\\VarFileInfo\\Translation", table)) {
    ErrorCode = kErrorNoTranslation;
    return;
  }
  if (table.empty()) {
    ErrorCode = kErrorEmptyTranslation;
    return;
  }
  // An entry takes four bytes. A table of 6 bytes is refused as a whole, although its first entry
  // is complete, and the loop below can then read byte(3) without passing the end.
  if (table.size() % 4 != 0) {
    ErrorCode = kErrorBadTranslationLength;
    return;
  }

  std::string_view names[12];
  for (std::size_t i = 0; i < 12; ++i) names[i] = VersionStringFields[i].Name;
  for (std::size_t at = 0; at < table.size(); at += 4) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(table[at + i]); };
    TVIStringInfoItem item;
    // Both words are stored low byte first: 09 04 B0 04 gives language 0x0409 and code page 1200.
    // Going through uint8_t keeps bytes above 0x7F from being sign-extended.
    item.Language = static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
    item.CodePage = static_cast<std::uint16_t>(byte(2) | (byte(3) << 8));
    if (nameLanguages) item.LanguageName = LanguageNameOf(item.Language);
    item.CodePageText = std::to_string(item.CodePage) + " - " + CodePageName(item.CodePage);

    const std::string prefix = "\\StringFileInfo\\" + TranslationKey(item.Language, item.CodePage);
    std::string* fields[12];
    // These pointers aim into the local item, so the query has to run before the item is moved
    // into Items.
    for (std::size_t i = 0; i < 12; ++i) fields[i] = &(item.*VersionStringFields[i].Field);
    resource.QueryTexts(prefix, names, fields);  // a missing entry leaves its field empty
    item.Strings = resource.QueryTable(prefix);

    Items.push_back(std::move(item));
    // Each US English entry overwrites the index, so the last one wins: with such entries at 0 and
    // 2 the result is 2.
    if (Items.back().Language == kLanguageEnglishUs) EnglishItemIndex = Count() - 1;
  }

  // Valid is set only here, so an early return leaves it false even when the fixed numbers are
  // already filled in.
  ErrorCode = kErrorNone;
  Valid = true;
}

std::string TVXVersionInfo::InfoText(const TVIStringInfoItem& item, bool showTranslation,
                                     bool showLanguage, const std::string& indent) const {
  return VersionInfoItemText(item, showTranslation, showLanguage, indent);
}

std::string VersionInfoItemText(const TVIStringInfoItem& item, bool showTranslation,
                                bool showLanguage, const std::string& indent) {
  static const char kCrLf[] = "\r\n";
  std::string text;
  text.reserve(512);
  const auto line = [&](const char* label, const std::string& value) {
    text += indent;
    text += label;
    text += value;
    text += kCrLf;
  };
  if (showTranslation) {
    line("Translation - Language: ", std::to_string(item.Language));
    line("Translation - CodePage: ", std::to_string(item.CodePage));
  }
  if (showLanguage) {
    line("Language name: ", item.LanguageName);
    line("Code page: ", item.CodePageText);
  }
  line("ProductName: ", item.ProductName);
  line("ProductVersion: ", item.ProductVersion);
  line("FileVersion: ", item.FileVersion);
  line("FileDescription: ", item.FileDescription);
  line("OriginalFileName: ", item.OriginalFileName);
  line("InternalName: ", item.InternalName);
  line("CompanyName: ", item.CompanyName);
  line("LegalCopyright: ", item.LegalCopyright);
  if (!item.LegalTrademarks.empty()) line("LegalTrademarks: ", item.LegalTrademarks);
  if (!item.PrivateBuild.empty()) line("PrivateBuild: ", item.PrivateBuild);
  if (!item.SpecialBuild.empty()) line("SpecialBuild: ", item.SpecialBuild);
  // Written without the closing line break, which the trimming below would remove anyway.
  if (!item.Comments.empty()) {
    text += indent;
    text += "Comments: ";
    text += item.Comments;
  }
  // Drops trailing bytes below 33, that is blanks, line breaks and other control characters. An
  // empty last value therefore loses the blank after its label too. The unsigned cast keeps UTF-8
  // bytes, which may be negative as char, from being trimmed.
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) < 33) --end;
  text.resize(end);
  return text;
}
