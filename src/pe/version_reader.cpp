#include "pe/version_reader.h"

#include <algorithm>
#include <cstring>

#include "text/ascii.h"
#include "text/utf8.h"

namespace pe {

bool MemoryByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
  return true;
}

FileByteSource::~FileByteSource() { platform::FileClose(handle_); }

bool FileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (!IsOpen() || offset > size_ || count > size_ - offset) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t n = platform::FileReadAt(handle_, offset, out, count);
    if (n <= 0) return false;  // an error, or the file shrank meanwhile
    out += n;
    offset += static_cast<std::uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceEntrySize = 8;

struct Section {
  std::uint32_t VirtualAddress;
  std::uint32_t VirtualSize;
  std::uint32_t RawSize;
  std::uint32_t RawPointer;
};

// The file offset of the RVA range [Rva, Rva + Length) and how many bytes of
// the section's file data follow Rva; false unless the whole range is file data.
bool MapRva(const std::vector<Section>& sections, std::uint32_t rva, std::uint32_t length,
            std::uint64_t& fileOffset, std::uint32_t& available) {
  for (const Section& s : sections) {
    if (rva < s.VirtualAddress) continue;
    const std::uint32_t delta = rva - s.VirtualAddress;
    if (delta >= std::max(s.VirtualSize, s.RawSize)) continue;
    // The first section that holds the address decides, as for the loader.
    if (delta >= s.RawSize || length > s.RawSize - delta) return false;
    fileOffset = static_cast<std::uint64_t>(s.RawPointer) + delta;
    available = s.RawSize - delta;
    return true;
  }
  return false;
}

// The resource section seen from its directory's start; offsets inside the
// directory tree are relative to it and must stay inside its file data.
class ResourceView {
 public:
  ResourceView(ByteSource& file, std::uint64_t base, std::uint32_t available)
      : file_(file), base_(base), available_(available) {}

  bool Read(std::uint32_t offset, void* buffer, std::size_t count) const {
    if (offset > available_ || count > available_ - offset) return false;
    return file_.ReadAt(base_ + offset, buffer, count);
  }

  // The entries of the directory at Offset (8 bytes each: name or id, offset).
  bool ReadDirectory(std::uint32_t offset, std::vector<std::uint8_t>& entries) const {
    std::uint8_t header[kResourceDirectorySize];
    if (!Read(offset, header, sizeof header)) return false;
    const std::size_t count = std::size_t{Le16(header + 12)} + Le16(header + 14);
    const std::uint32_t first = offset + kResourceDirectorySize;  // the header fitted
    if (count * kResourceEntrySize > available_ - first) return false;
    entries.assign(count * kResourceEntrySize, 0);
    return count == 0 || Read(first, entries.data(), entries.size());
  }

 private:
  ByteSource& file_;
  std::uint64_t base_;
  std::uint32_t available_;
};

// The offset in Entries of the entry with the id Wanted (names have the high
// bit set, so they never match), or npos.
std::size_t FindEntry(const std::vector<std::uint8_t>& entries, std::uint32_t wanted) {
  for (std::size_t i = 0; i < entries.size(); i += kResourceEntrySize) {
    if (Le32(entries.data() + i) == wanted) return i;
  }
  return std::string::npos;
}

// VS_VERSION_INFO (id 1), the one name the system's version API asks for.
constexpr std::uint32_t kVersionInfoName = 1;

// The language the system's resource loader settles on for an English
// (United States) user: neutral, US English, the neutral defaults, any
// English; else the first. Files with one language, the rule, take that one.
std::size_t ChooseLanguage(const std::vector<std::uint8_t>& entries) {
  for (std::uint32_t language : {0x0000u, 0x0409u, 0x0400u, 0x0800u}) {
    const std::size_t at = FindEntry(entries, language);
    if (at != std::string::npos) return at;
  }
  for (std::size_t i = 0; i < entries.size(); i += kResourceEntrySize) {
    const std::uint32_t id = Le32(entries.data() + i);
    if ((id & kHighBit) == 0 && (id & 0x3FF) == 0x09) return i;  // LANG_ENGLISH
  }
  return 0;
}

// The reader asks for many small pieces that lie close together (headers at
// the start, directories and data at the start of the resource section);
// this keeps two windows of the file so that most pieces cost no system call.
class WindowedSource : public ByteSource {
 public:
  explicit WindowedSource(ByteSource& file) : file_(file) {}
  std::uint64_t Size() const override { return file_.Size(); }

  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (offset > Size() || count > Size() - offset) return false;
    for (const Window& w : windows_) {
      if (w.size > 0 && offset >= w.start && offset - w.start <= w.size &&
          count <= w.size - (offset - w.start)) {
        if (count > 0) std::memcpy(buffer, w.data + (offset - w.start), count);
        return true;
      }
    }
    if (count > kWindowSize) return file_.ReadAt(offset, buffer, count);
    Window& w = windows_[next_];
    next_ = 1 - next_;
    w.start = offset;
    w.size = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, Size() - offset));
    if (!file_.ReadAt(offset, w.data, w.size)) {
      w.size = 0;
      return false;
    }
    if (count > 0) std::memcpy(buffer, w.data, count);
    return true;
  }

 private:
  static constexpr std::size_t kWindowSize = 4096;
  struct Window {
    std::uint64_t start = 0;
    std::size_t size = 0;  // bytes of data that hold file content
    std::uint8_t data[kWindowSize];
  };
  ByteSource& file_;
  Window windows_[2];
  int next_ = 0;
};

// The section table and the resource directory's RVA from the PE headers;
// kFound when the file has a resource directory.
VersionStatus ReadHeaders(ByteSource& file, std::vector<Section>& sections,
                          std::uint32_t& resourceRva) {
  std::uint8_t dos[64];
  if (!file.ReadAt(0, dos, 2) || dos[0] != 'M' || dos[1] != 'Z') {
    return VersionStatus::kNotExecutable;
  }
  if (!file.ReadAt(0, dos, sizeof dos)) return VersionStatus::kNotPe;
  const std::uint64_t peOffset = Le32(dos + 0x3C);

  std::uint8_t coff[24];
  if (!file.ReadAt(peOffset, coff, sizeof coff) || std::memcmp(coff, "PE\0\0", 4) != 0) {
    return VersionStatus::kNotPe;
  }
  const std::size_t sectionCount = Le16(coff + 6);
  const std::size_t optionalSize = Le16(coff + 20);
  const std::uint64_t optionalOffset = peOffset + sizeof coff;

  std::uint8_t magic[2];
  if (optionalSize < 2 || !file.ReadAt(optionalOffset, magic, sizeof magic)) {
    return VersionStatus::kBadPe;
  }
  std::size_t directoryCountAt;  // NumberOfRvaAndSizes
  switch (Le16(magic)) {
    case 0x10B: directoryCountAt = 92; break;   // PE32
    case 0x20B: directoryCountAt = 108; break;  // PE32+
    default: return VersionStatus::kBadPe;
  }
  const std::size_t directoriesAt = directoryCountAt + 4;
  const std::size_t resourceEntryAt = directoriesAt + 2 * 8;  // entry 2: resources
  if (optionalSize < resourceEntryAt + 8) return VersionStatus::kNoResource;
  std::vector<std::uint8_t> optional(resourceEntryAt + 8);
  if (!file.ReadAt(optionalOffset, optional.data(), optional.size())) {
    return VersionStatus::kBadPe;
  }
  if (Le32(optional.data() + directoryCountAt) < 3) return VersionStatus::kNoResource;
  resourceRva = Le32(optional.data() + resourceEntryAt);
  if (resourceRva == 0) return VersionStatus::kNoResource;

  const std::uint64_t tableOffset = optionalOffset + optionalSize;
  if (tableOffset > file.Size() || sectionCount * kSectionHeaderSize > file.Size() - tableOffset) {
    return VersionStatus::kBadPe;
  }
  std::vector<std::uint8_t> table(sectionCount * kSectionHeaderSize);
  if (!file.ReadAt(tableOffset, table.data(), table.size())) {
    return VersionStatus::kBadPe;
  }
  sections.resize(sectionCount);
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* h = table.data() + i * kSectionHeaderSize;
    sections[i] = {Le32(h + 12), Le32(h + 8), Le32(h + 16), Le32(h + 20)};
  }
  return VersionStatus::kFound;
}

// RT_VERSION's data in the resource directory at ResourceRva, into Block.
VersionStatus ReadResource(ByteSource& file, const std::vector<Section>& sections,
                           std::uint32_t resourceRva, std::vector<std::uint8_t>& block) {
  std::uint64_t resourceBase = 0;
  std::uint32_t resourceAvailable = 0;
  if (!MapRva(sections, resourceRva, kResourceDirectorySize, resourceBase, resourceAvailable)) {
    return VersionStatus::kBadResource;
  }
  const ResourceView view(file, resourceBase, resourceAvailable);

  // Type RT_VERSION, then its name, then one of that name's languages.
  // Exactly three levels are followed, so a tree that points back into
  // itself cannot make the walk go round.
  std::vector<std::uint8_t> entries;
  if (!view.ReadDirectory(0, entries)) return VersionStatus::kBadResource;
  const std::size_t type = FindEntry(entries, kResourceTypeVersion);
  if (type == std::string::npos) return VersionStatus::kNoResource;
  std::uint32_t next = Le32(entries.data() + type + 4);
  for (int level = 0; level < 2; ++level) {
    if ((next & kHighBit) == 0) return VersionStatus::kBadResource;  // a directory was due
    if (!view.ReadDirectory(next & ~kHighBit, entries)) return VersionStatus::kBadResource;
    if (entries.empty()) return VersionStatus::kNoResource;
    const std::size_t chosen =
        level == 0 ? FindEntry(entries, kVersionInfoName) : ChooseLanguage(entries);
    if (chosen == std::string::npos) return VersionStatus::kNoResource;
    next = Le32(entries.data() + chosen + 4);
  }
  if ((next & kHighBit) != 0) return VersionStatus::kBadResource;  // a data entry was due

  std::uint8_t dataEntry[16];
  if (!view.Read(next, dataEntry, sizeof dataEntry)) return VersionStatus::kBadResource;
  const std::uint32_t dataRva = Le32(dataEntry);
  const std::uint32_t dataSize = static_cast<std::uint32_t>(
      std::min<std::size_t>(Le32(dataEntry + 4), kMaxVersionResourceSize));
  if (dataSize == 0) return VersionStatus::kNoResource;
  std::uint64_t dataOffset = 0;
  std::uint32_t unused = 0;
  if (!MapRva(sections, dataRva, dataSize, dataOffset, unused)) {
    return VersionStatus::kBadResource;
  }
  block.resize(dataSize);
  if (!file.ReadAt(dataOffset, block.data(), block.size()) || !IsVersionBlock(block)) {
    block.clear();
    return VersionStatus::kBadResource;
  }
  block.resize(Le16(block.data()));  // the root's own length; the rest is padding
  return VersionStatus::kFound;
}

}  // namespace

VersionStatus ReadVersionResource(ByteSource& file, std::vector<std::uint8_t>& block) {
  block.clear();
  WindowedSource windows(file);
  std::vector<Section> sections;
  std::uint32_t resourceRva = 0;
  const VersionStatus headers = ReadHeaders(windows, sections, resourceRva);
  if (headers != VersionStatus::kFound) return headers;
  return ReadResource(windows, sections, resourceRva, block);
}

namespace {

constexpr std::size_t kNodeHeaderSize = 6;  // wLength, wValueLength, wType

std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// One node of the VS_VERSIONINFO tree, offsets into the block.
struct Node {
  std::size_t Start;
  std::size_t End;
  std::size_t KeyStart;
  std::size_t KeyEnd;  // the key's terminating zero
  std::size_t ValueStart;
  std::size_t ChildrenStart;
  std::uint16_t ValueLength;
  std::uint16_t Type;
};

// Fills Node for the node at Start that ends at End and whose key's
// terminating zero, inside the node, is at KeyEnd.
void FinishNode(std::span<const std::uint8_t> block, std::size_t start, std::size_t end,
                std::size_t keyEnd, Node& node) {
  node.Start = start;
  node.End = end;
  node.ValueLength = Le16(block.data() + start + 2);
  node.Type = Le16(block.data() + start + 4);
  node.KeyStart = start + kNodeHeaderSize;
  node.KeyEnd = keyEnd;
  node.ValueStart = std::min(Align4(keyEnd + 2), end);
  const std::size_t valueBytes = node.Type != 0 ? std::size_t{node.ValueLength} * 2 : node.ValueLength;
  node.ChildrenStart = std::min(Align4(node.ValueStart + valueBytes), end);
}

// The node at Start inside [Start, Limit); false when its header or key do
// not fit. A node that claims more than its parent holds ends with the parent,
// as the system's version API reads it.
bool ParseNode(std::span<const std::uint8_t> block, std::size_t start, std::size_t limit,
               Node& node) {
  if (start > limit || limit - start < kNodeHeaderSize) return false;
  const std::uint16_t length = Le16(block.data() + start);
  if (length < kNodeHeaderSize) return false;
  const std::size_t end = start + std::min<std::size_t>(length, limit - start);
  std::size_t p = start + kNodeHeaderSize;
  while (p + 2 <= end && Le16(block.data() + p) != 0) p += 2;
  if (p + 2 > end) return false;
  FinishNode(block, start, end, p, node);
  return true;
}

bool KeyEquals(std::span<const std::uint8_t> block, const Node& node, std::string_view name) {
  return AsciiEqualIgnoreCase(Utf16LeToUtf8(block.subspan(node.KeyStart, node.KeyEnd - node.KeyStart)),
                              name);
}

bool IsAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

// Whether the key that starts at KeyStart, inside a node ending at End, is
// the ASCII text Name, letter case aside; compared in place, since most
// siblings differ in their first letters.
bool AsciiKeyAt(std::span<const std::uint8_t> block, std::size_t keyStart, std::size_t end,
                std::string_view name) {
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const std::size_t at = keyStart + 2 * i;
    if (at + 2 > end) return false;
    const std::uint16_t u = Le16(block.data() + at);
    if (i == name.size()) return u == 0;
    if (u >= 0x80 || AsciiLower(static_cast<char>(u)) != AsciiLower(name[i])) return false;
  }
  return false;
}

bool FindChild(std::span<const std::uint8_t> block, const Node& parent, std::string_view name,
               Node& child) {
  const bool ascii = IsAscii(name);
  // Every node is at least six bytes long, so the walk always moves on.
  for (std::size_t p = parent.ChildrenStart; p < parent.End;) {
    if (parent.End - p < kNodeHeaderSize) return false;
    const std::uint16_t length = Le16(block.data() + p);
    if (length < kNodeHeaderSize) return false;
    const std::size_t end = p + std::min<std::size_t>(length, parent.End - p);
    if (ascii) {
      if (AsciiKeyAt(block, p + kNodeHeaderSize, end, name)) {
        FinishNode(block, p, end, p + kNodeHeaderSize + 2 * name.size(), child);
        return true;
      }
    } else if (ParseNode(block, p, parent.End, child) && KeyEquals(block, child, name)) {
      return true;
    }
    p = Align4(end);
  }
  return false;
}

// The root, unlike the nodes inside it, must hold exactly what it claims.
bool ParseRoot(std::span<const std::uint8_t> block, Node& root) {
  return block.size() >= kNodeHeaderSize && Le16(block.data()) <= block.size() &&
         ParseNode(block, 0, block.size(), root);
}

}  // namespace

bool IsVersionBlock(std::span<const std::uint8_t> block) {
  Node root;
  return ParseRoot(block, root);
}

namespace {

bool FindNode(std::span<const std::uint8_t> block, std::string_view subBlock, Node& node) {
  if (!ParseRoot(block, node)) return false;
  while (!subBlock.empty()) {
    const std::size_t slash = subBlock.find('\\');
    const std::string_view name = subBlock.substr(0, slash);
    subBlock = slash == std::string_view::npos ? std::string_view() : subBlock.substr(slash + 1);
    if (name.empty()) continue;
    Node child;
    if (!FindChild(block, node, name, child)) return false;
    node = child;
  }
  return true;
}

VersionValue ValueOf(const Node& node) {
  VersionValue value;
  value.Offset = node.ValueStart;
  value.Available = node.End - node.ValueStart;
  value.Length = node.ValueLength;
  value.Type = node.Type;
  return value;
}

}  // namespace

bool FindVersionValue(std::span<const std::uint8_t> block, std::string_view subBlock,
                      VersionValue& value) {
  Node node;
  if (!FindNode(block, subBlock, node)) return false;
  value = ValueOf(node);
  return true;
}

std::string VersionValueText(std::span<const std::uint8_t> block, const VersionValue& value) {
  if (value.Offset > block.size()) return {};
  const std::size_t available = std::min(value.Available, block.size() - value.Offset);
  std::size_t units = std::min<std::size_t>(value.Length, available / 2);
  for (std::size_t i = 0; i < units; ++i) {
    if (Le16(block.data() + value.Offset + 2 * i) == 0) {
      units = i;
      break;
    }
  }
  return Utf16LeToUtf8(block.subspan(value.Offset, units * 2));
}

bool QueryFixedInfo(std::span<const std::uint8_t> block, FixedFileInfo& info) {
  VersionValue value;
  if (!FindVersionValue(block, "\\", value)) return false;
  if (value.Length < sizeof info || value.Available < sizeof info) return false;
  std::uint32_t words[sizeof info / 4];
  for (std::size_t i = 0; i < std::size(words); ++i) words[i] = Le32(block.data() + value.Offset + 4 * i);
  std::memcpy(&info, words, sizeof info);
  return true;
}

bool QueryBinary(std::span<const std::uint8_t> block, std::string_view subBlock,
                      std::string& bytes) {
  VersionValue value;
  if (!FindVersionValue(block, subBlock, value) || value.Length > value.Available) return false;
  bytes.assign(reinterpret_cast<const char*>(block.data() + value.Offset), value.Length);
  return true;
}

bool QueryText(std::span<const std::uint8_t> block, std::string_view subBlock,
                    std::string& text) {
  VersionValue value;
  if (!FindVersionValue(block, subBlock, value)) return false;
  text = VersionValueText(block, value);
  return true;
}

void QueryTexts(std::span<const std::uint8_t> block, std::string_view table,
                     std::span<const std::string_view> names, std::span<std::string* const> texts) {
  Node parent;
  if (!FindNode(block, table, parent)) return;
  for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    Node child;
    if (FindChild(block, parent, names[i], child)) *texts[i] = VersionValueText(block, ValueOf(child));
  }
}

void QueryTable(std::span<const std::uint8_t> block, std::string_view table,
                     std::vector<std::pair<std::string, std::string>>& entries) {
  Node parent;
  if (!FindNode(block, table, parent)) return;
  // Every node is at least six bytes long, so the walk always moves on.
  for (std::size_t p = parent.ChildrenStart; p < parent.End;) {
    Node child;
    if (!ParseNode(block, p, parent.End, child)) return;
    entries.emplace_back(Utf16LeToUtf8(block.subspan(child.KeyStart, child.KeyEnd - child.KeyStart)),
                         VersionValueText(block, ValueOf(child)));
    p = Align4(child.End);
  }
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
  const std::size_t units = bytes.size() / 2;
  std::string out(units, '\0');
  std::size_t ascii = 0;  // the usual text is ASCII: one byte per unit
  while (ascii < units && bytes[2 * ascii + 1] == 0 && bytes[2 * ascii] < 0x80) {
    out[ascii] = static_cast<char>(bytes[2 * ascii]);
    ++ascii;
  }
  out.resize(ascii);
  for (std::size_t i = ascii; i < units; ++i) {
    const std::uint32_t u = Le16(bytes.data() + 2 * i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const std::uint32_t low = Le16(bytes.data() + 2 * (i + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        Utf8Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    Utf8Append(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  return out;
}

}  // namespace pe
