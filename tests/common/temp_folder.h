// The tests' own temporary folders, and whole files written into them and read back. Every test
// program builds its fixtures with these, so that no test writes anywhere but its own folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

namespace test_files {

namespace fs = std::filesystem;

/// A folder of the running test below the system's temporary folder, named after `name`, the
/// process and the test, so that test programs running side by side never share one. It is
/// made empty at the start and removed with all it holds at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() /
              (name + "-" + std::to_string(::getpid()) + "-" + RunningTestName())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { Remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  /// The path of `name` inside the folder.
  fs::path operator/(const fs::path& name) const { return path_ / name; }
  /// How many entries the folder holds (its sub-folders' entries not counted).
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {}));
  }

 private:
  /// "Suite.Test", with the slashes of parameterised names made dashes so that it stays one
  /// folder name.
  static std::string RunningTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return "outside-a-test";
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
  }

  /// Removes `root` without throwing. A test may have taken the owner's rights to a folder away
  /// (to show what an unreadable folder does); they are given back first so that its entries
  /// can go as well. Links are never followed, so nothing outside the folder is touched.
  static void Remove(const fs::path& root) {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      if (it->symlink_status(kind).type() == fs::file_type::directory) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, kind);
      }
    }
    fs::remove_all(root, ec);
  }

  fs::path path_;
};

/// Writes `text` as the whole of the file `path`, byte for byte, making the folders above it.
inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  EXPECT_TRUE(out) << "cannot write " << path;
}

/// The whole of the file `path`, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace test_files
