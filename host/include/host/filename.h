// File paths as the host hands them around: text with "/" between components.
#pragma once

#include <filesystem>

#include "host/string.h"

namespace host {

class HostFilename {
 public:
  HostFilename() = default;
  HostFilename(String path) : path_(std::move(path)) {}  // NOLINT: a path is its text
  HostFilename(const char* utf8) : path_(utf8) {}        // NOLINT
  static HostFilename FromNative(const std::filesystem::path& path);

  bool IsEmpty() const { return path_.IsEmpty(); }
  const String& GetString() const { return path_; }
  std::filesystem::path ToNative() const;

  /// This path joined with `sub` as a sub-path; an empty side gives the other.
  HostFilename operator+(const HostFilename& sub) const;
  /// The last component.
  HostFilename GetFile() const;
  /// Everything before the last component.
  HostFilename GetDirectory() const;
  /// Removes the suffix (the text from the last "." of the last component on).
  void ClearSuffix();
  /// Whether the last component ends in "." + `suffix` (case ignored, as the host's test does).
  bool CheckSuffix(const String& suffix) const;

  friend bool operator==(const HostFilename&, const HostFilename&) = default;

 private:
  String path_;
};

/// Whether `path` names an existing entry; a folder counts only when `isFolder` is asked.
bool GeFExist(const HostFilename& path, bool isFolder = false);

}  // namespace host
