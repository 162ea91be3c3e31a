#pragma once
// Test fixtures: version resources and the PE files that carry them, built
// byte by byte so that every field is known (and can be broken on purpose).
// Header-only; used by the unit tests and the fuzzer's seed writer.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/temp_tree_for_tests.h"

namespace pe_fixture {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void Append16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Append32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PadTo4(Bytes& b) {
  while (b.size() % 4 != 0) b.push_back(0);
}

inline Bytes Utf16(const std::u16string& text, bool terminate = true) {
  Bytes out;
  for (char16_t c : text) Append16(out, static_cast<std::uint16_t>(c));
  if (terminate) Append16(out, 0);
  return out;
}

// One node of a VS_VERSIONINFO tree. ValueLength < 0 means "as the value
// says" (characters for text, bytes for binary).
struct Node {
  std::u16string Key;
  std::uint16_t Type = 0;
  Bytes Value;
  int ValueLength = -1;
  std::vector<Node> Children;
};

inline Bytes Serialize(const Node& node) {
  Bytes out(6, 0);
  const Bytes key = Utf16(node.Key);
  out.insert(out.end(), key.begin(), key.end());
  PadTo4(out);
  out.insert(out.end(), node.Value.begin(), node.Value.end());
  for (const Node& child : node.Children) {
    PadTo4(out);
    const Bytes c = Serialize(child);
    out.insert(out.end(), c.begin(), c.end());
  }
  const int valueLength = node.ValueLength >= 0 ? node.ValueLength
                          : node.Type == 1      ? static_cast<int>(node.Value.size() / 2)
                                                : static_cast<int>(node.Value.size());
  Put16(out, 0, static_cast<std::uint16_t>(out.size()));
  Put16(out, 2, static_cast<std::uint16_t>(valueLength));
  Put16(out, 4, node.Type);
  return out;
}

inline Node Text(std::u16string key, const std::u16string& value) {
  return Node{std::move(key), 1, Utf16(value), -1, {}};
}

struct Translation {
  std::uint16_t Language;
  std::uint16_t CodePage;
};

struct StringTable {
  std::u16string Key;  // such as u"040904b0"
  std::vector<std::pair<std::u16string, std::u16string>> Strings;
};

struct FixedInfo {
  std::uint32_t FileVersionMS = 0x00010002;
  std::uint32_t FileVersionLS = 0x00030004;
  std::uint32_t ProductVersionMS = 0x00050006;
  std::uint32_t ProductVersionLS = 0x00070008;
};

struct VersionSpec {
  bool WithFixedInfo = true;
  FixedInfo Fixed;
  bool WithTranslation = true;
  std::vector<Translation> Translations;
  int TranslationBytes = -1;  // >= 0 cuts (or pads) the table to this many bytes
  std::vector<StringTable> Tables;
};

inline Bytes FixedInfoBytes(const FixedInfo& f) {
  Bytes b;
  Append32(b, 0xFEEF04BD);
  Append32(b, 0x00010000);
  Append32(b, f.FileVersionMS);
  Append32(b, f.FileVersionLS);
  Append32(b, f.ProductVersionMS);
  Append32(b, f.ProductVersionLS);
  Append32(b, 0x3F);
  for (std::uint32_t v : {0u, 0x40004u, 2u, 0u, 0u, 0u}) Append32(b, v);
  return b;
}

inline Node VersionTree(const VersionSpec& spec) {
  Node root{u"VS_VERSION_INFO", 0, {}, -1, {}};
  if (spec.WithFixedInfo) root.Value = FixedInfoBytes(spec.Fixed);
  if (!spec.Tables.empty()) {
    Node file{u"StringFileInfo", 1, {}, -1, {}};
    for (const StringTable& t : spec.Tables) {
      Node table{t.Key, 1, {}, -1, {}};
      for (const auto& [name, value] : t.Strings) table.Children.push_back(Text(name, value));
      file.Children.push_back(std::move(table));
    }
    root.Children.push_back(std::move(file));
  }
  if (spec.WithTranslation) {
    Bytes table;
    for (const Translation& t : spec.Translations) {
      Append16(table, t.Language);
      Append16(table, t.CodePage);
    }
    if (spec.TranslationBytes >= 0) table.resize(static_cast<std::size_t>(spec.TranslationBytes));
    Node var{u"VarFileInfo", 1, {}, -1, {Node{u"Translation", 0, table, -1, {}}}};
    root.Children.push_back(std::move(var));
  }
  return root;
}

inline Bytes VersionResource(const VersionSpec& spec) { return Serialize(VersionTree(spec)); }

// The usual resource: two translations, US English (Unicode) and Polish
// (Central European), each with its own string table.
inline VersionSpec TwoTranslations() {
  VersionSpec spec;
  spec.Translations = {{0x0409, 1200}, {0x0415, 1250}};
  spec.Tables = {
      {u"040904b0",
       {{u"CompanyName", u"Example Software"},
        {u"FileDescription", u"Example library"},
        {u"FileVersion", u"1.2.3.4"},
        {u"InternalName", u"example"},
        {u"LegalCopyright", u"Copyright \u00A9 2024 Example"},
        {u"OriginalFilename", u"example.dll"},
        {u"ProductName", u"Example\u00AE"},
        {u"ProductVersion", u"5.6"}}},
      {u"041504e2",
       {{u"CompanyName", u"Przyk\u0142adowa Sp\u00F3\u0142ka"},
        {u"FileDescription", u"Biblioteka przyk\u0142adowa"},
        {u"ProductName", u"Przyk\u0142ad"}}},
  };
  return spec;
}

// A PE image with one section, .rsrc, holding RT_VERSION -> 1 -> Language
// -> the version resource. The offsets let tests break chosen fields.
struct PeImage {
  Bytes Data;
  std::size_t PeOffset = 0;        // "PE\0\0"
  std::size_t OptionalOffset = 0;  // the optional header
  std::size_t ResourceDirectoryEntry = 0;  // data directory 2 (RVA, size)
  std::size_t SectionTable = 0;
  std::size_t ResourceStart = 0;   // file offset of the resource section
  std::size_t NameDirectory = 0;   // file offsets of the three directories
  std::size_t LanguageDirectory = 0;
  std::size_t DataEntry = 0;
  std::size_t VersionData = 0;     // file offset of the resource data
  std::uint32_t ResourceRva = 0;
};

inline constexpr std::uint32_t kSectionRva = 0x1000;
inline constexpr std::size_t kFileAlignment = 0x200;

// One language's version resource inside a PE file.
struct LanguageVersion {
  std::uint16_t Language;
  Bytes Version;
};

// Appends a resource directory of id entries (id, offset) to rsrc; gives
// its offset in the section.
inline std::size_t AppendDirectory(
    Bytes& rsrc, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
  const std::size_t at = rsrc.size();
  rsrc.resize(at + 16 + 8 * entries.size(), 0);
  Put16(rsrc, at + 14, static_cast<std::uint16_t>(entries.size()));  // id entries
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Put32(rsrc, at + 16 + 8 * i, entries[i].first);
    Put32(rsrc, at + 20 + 8 * i, entries[i].second);
  }
  return at;
}

// The resource section: the type and name directories of one entry each,
// the language directory, one data entry per language, then the data. Sets
// the image's offsets into it; the section comes back padded to the file
// alignment, its size before the padding in virtualSize.
inline Bytes ResourceSection(PeImage& img, const std::vector<LanguageVersion>& versions,
                             std::uint32_t resourceType, std::size_t& virtualSize) {
  Bytes rsrc;
  const std::size_t count = std::max<std::size_t>(versions.size(), 1);
  AppendDirectory(rsrc, {{resourceType, 0x80000000u | 24}});
  img.NameDirectory = img.ResourceStart + AppendDirectory(rsrc, {{1, 0x80000000u | 48}});
  const std::size_t firstEntry = 48 + 16 + 8 * count;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> languages;
  for (std::size_t i = 0; i < count; ++i) {
    languages.emplace_back(i < versions.size() ? versions[i].Language : 0x0409,
                           static_cast<std::uint32_t>(firstEntry + 16 * i));
  }
  img.LanguageDirectory = img.ResourceStart + AppendDirectory(rsrc, languages);
  img.DataEntry = img.ResourceStart + rsrc.size();
  rsrc.resize(rsrc.size() + 16 * count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const Bytes empty;
    const Bytes& version = i < versions.size() ? versions[i].Version : empty;
    PadTo4(rsrc);
    const std::size_t dataAt = rsrc.size();
    const std::size_t entry = firstEntry + 16 * i;
    Put32(rsrc, entry, kSectionRva + static_cast<std::uint32_t>(dataAt));
    Put32(rsrc, entry + 4, static_cast<std::uint32_t>(version.size()));
    rsrc.insert(rsrc.end(), version.begin(), version.end());
    if (i == 0) img.VersionData = img.ResourceStart + dataAt;
  }
  virtualSize = rsrc.size();
  rsrc.resize((rsrc.size() + kFileAlignment - 1) / kFileAlignment * kFileAlignment, 0);
  return rsrc;
}

// The DOS stub's pointer, the signature and the COFF file header.
inline void WriteFileHeader(PeImage& img, bool pe32Plus, std::size_t optionalSize) {
  Bytes& b = img.Data;
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, static_cast<std::uint32_t>(img.PeOffset));
  std::memcpy(b.data() + img.PeOffset, "PE\0\0", 4);
  const std::size_t coff = img.PeOffset + 4;
  Put16(b, coff, pe32Plus ? 0x8664 : 0x014C);        // machine
  Put16(b, coff + 2, 1);                             // sections
  Put16(b, coff + 16, static_cast<std::uint16_t>(optionalSize));
  Put16(b, coff + 18, pe32Plus ? 0x2022 : 0x2102);   // executable DLL
}

// The optional header, its data directories included: the resource entry
// points at the section when withResource.
inline void WriteOptionalHeader(PeImage& img, bool pe32Plus, std::size_t rsrcFileSize,
                                std::size_t rsrcVirtualSize, bool withResource) {
  Bytes& b = img.Data;
  const std::size_t o = img.OptionalOffset;
  const std::uint32_t imageSize =
      kSectionRva + static_cast<std::uint32_t>((rsrcVirtualSize + 0xFFF) / 0x1000 * 0x1000);
  Put16(b, o, pe32Plus ? 0x20B : 0x10B);
  b[o + 2] = 14;                                         // linker version
  Put32(b, o + 8, static_cast<std::uint32_t>(rsrcFileSize));  // initialized data
  if (pe32Plus) {
    Put32(b, o + 24, 0x80000000u);                       // image base (low part)
    Put32(b, o + 28, 0x1);                               // image base (high part)
  } else {
    Put32(b, o + 24, kSectionRva);                       // base of data
    Put32(b, o + 28, 0x10000000u);                       // image base
  }
  Put32(b, o + 32, 0x1000);                              // section alignment
  Put32(b, o + 36, static_cast<std::uint32_t>(kFileAlignment));
  Put16(b, o + 40, 6);                                   // OS version
  Put16(b, o + 48, 6);                                   // subsystem version
  Put32(b, o + 56, imageSize);
  Put32(b, o + 60, static_cast<std::uint32_t>(img.ResourceStart));  // size of headers
  Put16(b, o + 68, 3);                                   // console subsystem
  const std::size_t countAt = pe32Plus ? 108 : 92;
  if (pe32Plus) {
    Put32(b, o + 72, 0x100000);  // stack reserve
    Put32(b, o + 80, 0x1000);    // stack commit
    Put32(b, o + 88, 0x100000);  // heap reserve
    Put32(b, o + 96, 0x1000);    // heap commit
  } else {
    Put32(b, o + 72, 0x100000);
    Put32(b, o + 76, 0x1000);
    Put32(b, o + 80, 0x100000);
    Put32(b, o + 84, 0x1000);
  }
  Put32(b, o + countAt, 16);
  img.ResourceDirectoryEntry = o + countAt + 4 + 2 * 8;
  if (withResource) {
    Put32(b, img.ResourceDirectoryEntry, kSectionRva);
    Put32(b, img.ResourceDirectoryEntry + 4, static_cast<std::uint32_t>(rsrcVirtualSize));
  }
}

// The one section header, .rsrc.
inline void WriteSectionTable(PeImage& img, std::size_t rsrcFileSize, std::size_t rsrcVirtualSize) {
  Bytes& b = img.Data;
  const std::size_t s = img.SectionTable;
  std::memcpy(b.data() + s, ".rsrc\0\0\0", 8);
  Put32(b, s + 8, static_cast<std::uint32_t>(rsrcVirtualSize));
  Put32(b, s + 12, kSectionRva);
  Put32(b, s + 16, static_cast<std::uint32_t>(rsrcFileSize));
  Put32(b, s + 20, static_cast<std::uint32_t>(img.ResourceStart));
  Put32(b, s + 36, 0x40000040u);  // initialized data, readable
}

// Versions empty (or one empty block) builds a PE file whose resource
// directory entry is zero. The languages are stored in the order given.
inline PeImage BuildPe(const std::vector<LanguageVersion>& versions, bool pe32Plus,
                       std::uint32_t resourceType = 16) {
  PeImage img;
  const bool withResource = !versions.empty() && !versions[0].Version.empty();
  const std::size_t optionalSize = pe32Plus ? 240 : 224;
  img.PeOffset = 0x80;
  img.OptionalOffset = img.PeOffset + 24;
  img.SectionTable = img.OptionalOffset + optionalSize;
  const std::size_t headersEnd = img.SectionTable + 40;
  img.ResourceStart = (headersEnd + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
  img.ResourceRva = kSectionRva;

  std::size_t rsrcVirtualSize = 0;
  const Bytes rsrc = ResourceSection(img, versions, resourceType, rsrcVirtualSize);
  img.Data.assign(img.ResourceStart, 0);
  WriteFileHeader(img, pe32Plus, optionalSize);
  WriteOptionalHeader(img, pe32Plus, rsrc.size(), rsrcVirtualSize, withResource);
  WriteSectionTable(img, rsrc.size(), rsrcVirtualSize);
  img.Data.insert(img.Data.end(), rsrc.begin(), rsrc.end());
  return img;
}

// One version resource in the given language.
inline PeImage BuildPe(const Bytes& version, bool pe32Plus, std::uint16_t language = 0x0409,
                       std::uint32_t resourceType = 16) {
  return BuildPe(std::vector<LanguageVersion>{{language, version}}, pe32Plus, resourceType);
}

// A PE file without resources.
inline PeImage BarePe(bool pe32Plus) { return BuildPe(std::vector<LanguageVersion>{}, pe32Plus); }

inline bool WriteFile(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

// A file in a fresh temporary directory, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const Bytes& data)
      : path_(tree_.File(name, std::string_view(reinterpret_cast<const char*>(data.data()),
                                                data.size()))) {}

  std::string Path() const { return path_; }
  std::string Dir() const { return tree_.Root(); }

 private:
  TempTree tree_;
  std::string path_;
};

}  // namespace pe_fixture
