// Reading files and listing folders through the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/filename.h"

namespace host {

enum class FileOpen { kRead = 1 };
enum class FileDialog { kIgnoreOpen = 0, kAny = 1 };
enum class ByteOrder { kMotorola = 1, kIntel = 2 };

/// A file opened for reading. Obtained with Alloc, which may give nothing. Only a regular file
/// opens: a FIFO, a device or a socket of that name is a file that cannot be opened, at once.
class BaseFile {
 public:
  static std::unique_ptr<BaseFile> Alloc();
  ~BaseFile();
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;

  /// Opens `path`. With FileDialog::kAny the host tells the user itself when that fails.
  bool Open(const HostFilename& path, FileOpen mode, FileDialog dialog, ByteOrder order, Int32 type,
            Int32 creator);
  /// Reads at most `count` bytes into `buffer`. With `justTry` a shorter file is no error;
  /// without it, fewer bytes than asked make the answer 0. Answers the bytes read.
  Int64 ReadBytes(void* buffer, Int64 count, bool justTry);
  /// The size of the open file as it was when it opened; 0 when none is open.
  Int64 GetLength() const { return length_; }
  void Close();

 private:
  BaseFile() = default;
  int fd_ = -1;
  Int64 length_ = 0;
  Int64 position_ = 0;
};

/// Walks the entries of one folder, in name order (the headless host's listing order: by the
/// names' bytes), without "." and "..".
class BrowseFiles {
 public:
  static std::unique_ptr<BrowseFiles> Alloc();
  BrowseFiles(const BrowseFiles&) = delete;
  BrowseFiles& operator=(const BrowseFiles&) = delete;

  /// Starts on `folder`; a missing or unreadable folder has no entries.
  void Init(const HostFilename& folder, Int32 flags);
  /// Steps to the next entry; false when there is none.
  bool GetNext();
  bool IsDir() const;
  /// The current entry's name, one path component.
  HostFilename GetFilename() const;

 private:
  // One entry's name as a place in names_, so that a listing allocates nothing per entry.
  struct Entry {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool isDir = false;
  };
  BrowseFiles() = default;
  std::string_view Name(const Entry& entry) const {
    return std::string_view(names_).substr(entry.offset, entry.length);
  }
  std::string names_;
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

}  // namespace host
