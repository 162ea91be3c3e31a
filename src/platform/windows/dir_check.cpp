// Directory checks on Windows: the attributes for the kind, a listing start
// for the right to list, the owner and the access list for who else may
// change a directory.
#include "platform/dir_check.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

#include "platform/filesystem.h"
#include "platform/usable_name.h"
#include "platform/windows/long_path.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_string.h"

namespace platform {

namespace {

// Rights that let the holder change who holds which right: as good as all.
constexpr DWORD kRewriteRights = WRITE_DAC | WRITE_OWNER;

struct LocalFreer {
  void operator()(void* p) const { LocalFree(p); }
};

// A SID the process made, freed with LocalFree.
using OwnedSid = std::unique_ptr<void, LocalFreer>;

// The process's own user: the one whose directories these are.
const std::vector<BYTE>& OwnUserSid() {
  static const std::vector<BYTE> sid = [] {
    std::vector<BYTE> out;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return out;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
      const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
      out.assign(static_cast<BYTE*>(user), static_cast<BYTE*>(user) + GetLengthSid(user));
    }
    CloseHandle(token);
    return out;
  }();
  return sid;
}

const OwnedSid& TrustedInstallerSid() {
  static const OwnedSid sid = [] {
    PSID out = nullptr;
    ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                           &out);
    return OwnedSid(out);
  }();
  return sid;
}

// This user and the system's own accounts; also the placeholders that grant
// nothing on the directory itself (CREATOR OWNER, CREATOR GROUP, OWNER RIGHTS).
bool IsTrusted(PSID sid) {
  const std::vector<BYTE>& own = OwnUserSid();
  if (!own.empty() && EqualSid(sid, const_cast<BYTE*>(own.data()))) return true;
  if (TrustedInstallerSid() && EqualSid(sid, TrustedInstallerSid().get())) return true;
  for (const WELL_KNOWN_SID_TYPE type : {WinLocalSystemSid, WinBuiltinAdministratorsSid,
                                         WinCreatorOwnerSid, WinCreatorGroupSid,
                                         WinCreatorOwnerRightsSid})
    if (IsWellKnownSid(sid, type)) return true;
  return false;
}

std::string AccountName(PSID sid) {
  wchar_t name[256];
  wchar_t domain[256];
  DWORD nameSize = 256;
  DWORD domainSize = 256;
  SID_NAME_USE use;
  if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
    const std::string text = win::FromWide(name);
    return domain[0] != L'\0' ? win::FromWide(domain) + "\\" + text : text;
  }
  wchar_t* sidText = nullptr;
  if (!ConvertSidToStringSidW(sid, &sidText)) return "an unknown account";
  const std::string text = win::FromWide(sidText);
  LocalFree(sidText);
  return text;
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
  for (const std::string& known : names)
    if (known == name) return;
  names.push_back(name);
}

// What the access list grants accounts other than the trusted ones, in the
// order the system reads it: a right denied to the account (or to Everyone)
// before it is granted is not granted. Group memberships are not expanded.
// The owner's own grants are left out: an owner of note is named as such.
void ReadGrants(PACL dacl, PSID owner, DirWriters& writers) {
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                          FILE_ALL_ACCESS};
  std::vector<std::pair<PSID, DWORD>> denied;
  bool deletesChildren = false;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) continue;
    if (header->AceFlags & INHERIT_ONLY_ACE) continue;  // for the children, not for it
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_DENIED_ACE_TYPE)
      continue;
    // Both kinds lay out the mask and the SID alike.
    auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    const PSID sid = &ace->SidStart;
    DWORD mask = ace->Mask;
    MapGenericMask(&mask, &mapping);
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
      denied.emplace_back(sid, mask);
      continue;
    }
    if (IsTrusted(sid) || (owner != nullptr && EqualSid(sid, owner))) continue;
    for (const auto& [deniedSid, deniedMask] : denied)
      if (EqualSid(deniedSid, sid) || IsWellKnownSid(deniedSid, WinWorldSid)) mask &= ~deniedMask;
    if (mask & kRewriteRights) mask |= FILE_ALL_ACCESS;
    if (mask & FILE_ADD_FILE) AddOnce(writers.FileAdders, AccountName(sid));
    if (mask & FILE_ADD_SUBDIRECTORY) AddOnce(writers.DirAdders, AccountName(sid));
    if (mask & FILE_DELETE_CHILD) deletesChildren = true;
    if (mask & DELETE) writers.RemovableByOthers = true;
  }
  writers.KeepsOthersEntries = !deletesChildren;
}

// The owner and the access list of a directory. Nothing is claimed when the
// system does not hand them out.
DirWriters WritersOf(const std::wstring& wide) {
  DirWriters writers;
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
    return writers;
  const std::unique_ptr<void, LocalFreer> freeDescriptor(descriptor);
  if (owner != nullptr && !IsTrusted(owner)) writers.OtherOwner = AccountName(owner);
  if (dacl == nullptr) {  // no list at all: everyone may do everything
    writers.FileAdders = writers.DirAdders = {"Everyone"};
    writers.RemovableByOthers = true;
  } else {
    ReadGrants(dacl, owner, writers);
  }
  return writers;
}

PathStep StepAt(const std::string& path) {
  PathStep step;
  step.Path = path;
  const std::wstring wide = win::LongPathForm(path);
  const DWORD attrs = GetFileAttributesW(wide.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    step.Kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                    ? PathStep::kMissing
                    : PathStep::kOther;
    return step;
  }
  if ((attrs & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    step.Kind = PathStep::kOther;
    return step;
  }
  step.Kind = PathStep::kDirectory;
  step.Writers = WritersOf(wide);
  step.EntryOtherOwner = step.Writers.OtherOwner;
  return step;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// How much of a full path is its root: "C:\", or "\\server\share\".
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return 3;
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
  std::size_t end = 2;
  for (int part = 0; part < 2 && end < path.size(); ++part) {
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end < path.size()) ++end;
  }
  return end;
}

// The steps of a full path, from its root down.
std::vector<PathStep> StepsAlong(const std::string& path) {
  std::vector<PathStep> steps;
  const std::size_t rootLength = RootLength(path);
  if (rootLength == 0) return steps;
  std::string prefix = path.substr(0, rootLength);
  if (!IsSeparator(prefix.back())) prefix += '\\';
  steps.push_back(StepAt(prefix));
  std::size_t start = rootLength;
  while (start < path.size() && steps.back().Kind == PathStep::kDirectory) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (!IsSeparator(prefix.back())) prefix += '\\';
    prefix += part;
    steps.push_back(StepAt(prefix));
  }
  return steps;
}

// Whether one of the system's own accounts owns the directory; false when
// the system does not say.
bool OwnedBySystem(const std::wstring& wide) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const std::unique_ptr<void, LocalFreer> freeDescriptor(descriptor);
  return owner != nullptr && IsTrusted(owner);
}

bool SamePathText(const std::string& a, const std::string& b) {
  return CompareStringOrdinal(win::ToWide(a).c_str(), -1, win::ToWide(b).c_str(), -1, TRUE) ==
         CSTR_EQUAL;
}

}  // namespace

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
  check.Writers = WritersOf(wide);
  check.OwnedBySystem = OwnedBySystem(wide);
  HANDLE adding = CreateFileW(wide.c_str(), FILE_ADD_FILE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (adding != INVALID_HANDLE_VALUE) {
    check.AddableByUser = true;
    CloseHandle(adding);
  }
  return check;
}

std::vector<std::vector<PathStep>> LookupWays(const std::string& dir) {
  std::vector<std::vector<PathStep>> ways;
  if (!UsableName(dir) || dir.empty()) return ways;
  std::string full = ExpandFileName(dir);
  if (full.rfind("\\\\?\\UNC\\", 0) == 0)
    full = "\\\\" + full.substr(8);
  else if (full.rfind("\\\\?\\", 0) == 0)
    full = full.substr(4);
  std::vector<PathStep> spelt = StepsAlong(full);
  if (spelt.empty()) return ways;
  ways.push_back(std::move(spelt));
  const std::string real = win::RealPath(full);
  const std::string& last = ways[0].back().Path;
  if (!real.empty() && !SamePathText(real, last)) {
    std::vector<PathStep> resolved = StepsAlong(real);
    if (!resolved.empty()) ways.push_back(std::move(resolved));
  }
  return ways;
}

}  // namespace platform
