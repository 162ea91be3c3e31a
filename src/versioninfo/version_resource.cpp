#include "versioninfo/version_resource.h"

#include <cstring>

namespace versioninfo {

using platform::VersionLoadResult;

VersionLoadResult VersionResource::ReadOwn(const std::string& fileName) {
  platform::FileHandle handle = platform::kInvalidFileHandle;
  std::uint64_t size = 0;
  const VersionLoadResult opened = platform::OpenVersionFile(fileName, handle, size);
  if (opened != VersionLoadResult::kLoaded) return opened;
  pe::FileByteSource file(handle, size);
  switch (pe::ReadVersionResource(file, data_)) {
    case pe::VersionStatus::kFound: return VersionLoadResult::kLoaded;
    case pe::VersionStatus::kBadResource: return VersionLoadResult::kReadFailed;
    case pe::VersionStatus::kNotExecutable:
    case pe::VersionStatus::kNotPe:
    case pe::VersionStatus::kBadPe:
    case pe::VersionStatus::kNoResource: break;
  }
  return VersionLoadResult::kNoResource;
}

VersionLoadResult VersionResource::Load(const std::string& fileName) {
  data_.clear();
  fromSystem_ = false;
  const VersionLoadResult own = ReadOwn(fileName);  // the file is closed again
  if (own != VersionLoadResult::kLoaded || !platform::HasSystemVersionApi()) return own;
  // The system's version API follows a file's headers and resource tree
  // without checking them against the file (Wine reads wherever a damaged
  // entry or section points, and dies of it), so only a file whose resource
  // our reader found sound goes to the system. Other executable formats (NE,
  // LE) get no block, as where the reader's answers are the program's.
  fromSystem_ = true;
  return platform::SystemLoadVersionBlock(fileName, data_);
}

bool VersionResource::QueryFixedInfo(pe::FixedFileInfo& info) const {
  if (!fromSystem_) return pe::QueryFixedInfo(data_, info);
  std::span<const std::uint8_t> value;
  std::uint32_t length = 0;
  if (!platform::SystemQueryVersionValue(data_, "\\", value, length)) return false;
  if (length < sizeof info || value.size() < sizeof info) return false;
  std::memcpy(&info, value.data(), sizeof info);
  return true;
}

bool VersionResource::QueryBinary(const std::string& subBlock, std::string& bytes) const {
  if (!fromSystem_) return pe::QueryBinary(data_, subBlock, bytes);
  std::span<const std::uint8_t> value;
  std::uint32_t length = 0;
  if (!platform::SystemQueryVersionValue(data_, subBlock, value, length) || length > value.size()) {
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(value.data()), length);
  return true;
}

bool VersionResource::QueryText(const std::string& subBlock, std::string& text) const {
  if (!fromSystem_) return pe::QueryText(data_, subBlock, text);
  return platform::SystemQueryVersionText(data_, subBlock, text);
}

void VersionResource::QueryTexts(const std::string& table, std::span<const std::string_view> names,
                                 std::span<std::string* const> texts) const {
  if (!fromSystem_) {
    pe::QueryTexts(data_, table, names, texts);
    return;
  }
  std::string path;
  for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    path.assign(table).append("\\").append(names[i]);
    QueryText(path, *texts[i]);
  }
}

std::vector<std::pair<std::string, std::string>> VersionResource::QueryTable(
    const std::string& table) const {
  // The system's version API cannot list a table; its copy of the block
  // starts with the resource's own VS_VERSIONINFO tree, which our reader walks.
  std::vector<std::pair<std::string, std::string>> entries;
  pe::QueryTable(data_, table, entries);
  return entries;
}

}  // namespace versioninfo
