#include "safe_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "host/faults.h"

namespace host::internal {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

constexpr size_t kTemporaryLetters = 6;
constexpr std::string_view kTemporaryMark = ".headless-host-writing-";
/// The longest file name that the file systems the host writes to take.
constexpr size_t kLongestName = NAME_MAX;

// The start of the names of `path`'s new files, which mkostemp ends with six letters or digits.
// The sweep for stale ones removes what has this name and nothing else, so it must be a name that
// no person gives a file: a hidden ".NAME.backup" or ".NAME.notes1" beside it stays theirs.
// A long NAME is cut, so that every name the file system takes for a store can be stored.
std::string TemporaryPrefix(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const size_t kept =
      std::min(name.size(), kLongestName - 1 - kTemporaryMark.size() - kTemporaryLetters);
  // The name is appended piece by piece: GCC 12 at -O3 raises a false -Wrestrict inside the
  // standard library for a literal plus a temporary string.
  std::string prefix(1, '.');
  prefix.append(name, 0, kept);
  prefix += kTemporaryMark;
  return prefix;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + kTemporaryLetters && name.starts_with(prefix) &&
         std::all_of(
             name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
             });
}

// Whether `name` still names the file that `held` describes.
bool NamesFile(const std::string& name, const struct stat& held) {
  struct stat named {};
  return ::lstat(name.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// Creates a new file beside `path`, named in `name`, and locks it for the whole write: a sweep
// for stale files (RemoveStaleTemporaries) passes over a locked file. A sweep that came between
// the creation and the lock has removed the file; then another one is made. The answer is the
// descriptor, or -1 with errno set.
int CreateTemporary(const std::filesystem::path& path, std::string& name) {
  constexpr int kAttempts = 8;
  const std::string pattern =
      (FolderOf(path) / TemporaryPrefix(path)).string() + std::string(kTemporaryLetters, 'X');
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // Close-on-exec: a program the host starts must not inherit the file, nor its lock.
    Descriptor fd(::mkostemp(buffer.data(), O_CLOEXEC));
    if (fd.get() < 0) return -1;
    // Where the file system has no locks, no sweep can take one either and the file is safe.
    while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat held {};
    if (::fstat(fd.get(), &held) == 0 && NamesFile(buffer.data(), held)) {
      name = buffer.data();
      return fd.release();
    }
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

bool IsRegularFile(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int OpenRegularFile(const std::filesystem::path& path, std::uintmax_t* size) {
  return OpenRegularFile(path.c_str(), size);
}

int OpenRegularFile(const char* path, std::uintmax_t* size) {
  // O_NONBLOCK makes the open of a FIFO return at once instead of waiting for a writer; on a
  // regular file it changes nothing, so the flag can stay.
  Descriptor fd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return -1;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  if (size != nullptr) *size = static_cast<std::uintmax_t>(status.st_size);
  return fd.release();
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, size_t limit,
                     std::string& error) {
  bytes.clear();
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    error = Reason(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    error = Reason(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
    return false;
  }
  if (static_cast<unsigned long long>(status.st_size) > limit) {
    error = "too large";
    return false;
  }
  bytes.resize(static_cast<size_t>(status.st_size));
  size_t done = 0;
  // The file may grow or shrink while it is read: read to its end, within the limit.
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() >= limit) break;
      bytes.resize(std::min(limit, bytes.size() + 4096));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = Reason(errno);
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  if (done == limit) {
    char extra;
    if (::read(fd.get(), &extra, 1) == 1) {
      error = "too large";
      bytes.clear();
      return false;
    }
  }
  bytes.resize(done);
  return true;
}

std::filesystem::path LinkTarget(const std::filesystem::path& path, std::string& error) {
  // As many links as the kernel itself follows before it gives up with ELOOP.
  constexpr int kMostLinks = 40;
  std::filesystem::path current = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) return current;
    const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  error = Reason(ELOOP);
  return {};
}

bool WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes,
                         std::string& error) {
  const std::filesystem::path path = LinkTarget(requested, error);
  if (path.empty()) return false;
  // Only a regular file is replaced: a device, FIFO or folder of that name stays what it is.
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    error = "not a regular file";
    return false;
  }
  std::string temporary;
  Descriptor fd(CreateTemporary(path, temporary));
  if (fd.get() < 0) {
    error = Reason(errno);
    return false;
  }
  const auto fail = [&](int code) {
    error = Reason(code);
    ::unlink(temporary.c_str());
    return false;
  };
  // mkstemp makes the file readable by its owner only; a saved file gets the usual rights, and
  // an existing file keeps its own. Its owner can always read it back and write it again.
  const mode_t mode = S_IRUSR | S_IWUSR | (exists ? (existing.st_mode & 07777) : [] {
                        const mode_t mask = ::umask(0);
                        ::umask(mask);
                        return static_cast<mode_t>(0666 & ~mask);
                      }());
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(wrote);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  // The injected fault strikes at the last moment, when everything but the rename is done.
  if (faults::ShouldFail(faults::Fault::kFileWrite)) return fail(EIO);
  // The descriptor, and with it the lock, is kept until the file has its name: a stale-file
  // sweep by another process must not take it in between.
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself lasts once the folder is on the disk too.
  Descriptor dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& requested) {
  std::string error;
  const std::filesystem::path path = LinkTarget(requested, error);
  if (path.empty()) return 0;
  const std::string prefix = TemporaryPrefix(path);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name, prefix)) continue;
    const std::string entry = it->path().string();
    Descriptor fd(::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat held {};
    if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
    // A lock that cannot be had belongs to a write in progress.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Another sweep may have removed the file after it was opened here, and a new one may carry
    // its name by now; only the file that was locked goes.
    if (!NamesFile(entry, held)) continue;
    if (::unlink(entry.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace host::internal
