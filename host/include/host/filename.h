// File paths as the host hands them around: "/" between components.
//
// A path keeps the bytes that the file system gave it (from a listing, an argument or a join)
// and opens exactly those, whatever they are: names unpacked from old archives often hold
// Latin-1 or stray bytes that are no UTF-8. Where a path is shown or stored as text, it takes
// its text form, which reads back to the same bytes:
//
//   - bytes that form UTF-8 are their characters;
//   - each other byte is the four characters \xHH (two upper-case hex digits): the Latin-1
//     name "caf\xe9" shows as the text `caf\xE9`;
//   - a backslash that a "x" follows is shown as `\x5C`, so that no name reads as an escape.
//
// Back from text, `\xHH` (either case) gives the byte HH for HH = 5C and 80 to FF; every other
// character is its UTF-8, so a path typed or written as plain text is that text's UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/string.h"

namespace host {

class HostFilename {
 public:
  HostFilename() = default;
  HostFilename(const String& text);                               // NOLINT: a path is its text
  HostFilename(const char* text) : HostFilename(String(text)) {}  // NOLINT
  /// The path of exactly these bytes.
  static HostFilename FromNative(const std::filesystem::path& path);

  bool IsEmpty() const { return bytes_.empty(); }
  /// The path's text form (see above).
  String GetString() const;
  /// The path's bytes, as the file system takes them.
  const std::string& GetBytes() const { return bytes_; }
  std::filesystem::path ToNative() const { return std::filesystem::path(bytes_); }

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
  std::string bytes_;
};

/// Whether `path` names an existing entry; a folder counts only when `isFolder` is asked.
bool GeFExist(const HostFilename& path, bool isFolder = false);

}  // namespace host
