#pragma once
// A throw-away directory tree for unit tests: made under the system's temp
// directory, removed with everything in it when the object goes. Paths are
// handed out as UTF-8 strings with the platform's separator, as the program's
// own code sees them. Header-only; used by the tests of several rooms.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

class TempTree {
 public:
  TempTree() {
    std::random_device random;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string leaf = "dirscry-test-" + std::to_string(stamp) + "-" +
                               std::to_string(random() % 1000000) + "-" +
                               std::to_string(attempt);
      std::filesystem::path candidate = std::filesystem::temp_directory_path() / leaf;
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) {
        root_ = candidate.make_preferred();
        return;
      }
    }
  }
  ~TempTree() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root without a trailing separator.
  std::string Root() const { return ToUtf8(root_); }

  // Root + separator + rel ('/' in rel stands for the platform's separator).
  std::string Path(std::string_view rel) const { return ToUtf8(Native(rel)); }

  std::filesystem::path Native(std::string_view rel) const {
    std::filesystem::path p = root_;
    if (!rel.empty()) {
      std::u8string u8(rel.begin(), rel.end());
      p /= std::filesystem::path(u8);
    }
    return p.make_preferred();
  }

  // Creates a file with the given bytes (and its parent directories).
  std::string File(std::string_view rel, std::string_view content = {}) const {
    const std::filesystem::path p = Native(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return ToUtf8(p);
  }

  std::string Dir(std::string_view rel) const {
    const std::filesystem::path p = Native(rel);
    std::filesystem::create_directories(p);
    return ToUtf8(p);
  }

  // A file time for a UTC calendar date and time.
  static std::filesystem::file_time_type UtcTime(int year, unsigned month, unsigned day,
                                                 long long ms = 0) {
    namespace chr = std::chrono;
    const chr::sys_days date{chr::year_month_day{chr::year{year}, chr::month{month},
                                                 chr::day{day}}};
    const chr::sys_time<chr::milliseconds> t =
        chr::time_point_cast<chr::milliseconds>(chr::sys_seconds(date)) + chr::milliseconds{ms};
    return chr::time_point_cast<std::filesystem::file_time_type::duration>(
        chr::file_clock::from_sys(t));
  }

  void SetWriteTime(std::string_view rel, std::filesystem::file_time_type t) const {
    std::filesystem::last_write_time(Native(rel), t);
  }

  static std::string ToUtf8(const std::filesystem::path& p) {
    const std::u8string u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
  }

 private:
  std::filesystem::path root_;
};
