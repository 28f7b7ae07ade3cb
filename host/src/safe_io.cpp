#include "safe_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
  // Only a regular file is replaced: a device, FIFO or folder of that name stays what it is.
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    error = "not a regular file";
    return false;
  }
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // The name is appended piece by piece: GCC 12 at -O3 raises a false -Wrestrict inside the
  // standard library for a literal plus a temporary string.
  std::string hidden(1, '.');
  hidden += path.filename().string();
  hidden += ".XXXXXX";
  std::string pattern = (folder / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor fd(::mkstemp(name.data()));
  if (fd.get() < 0) {
    error = Reason(errno);
    return false;
  }
  const std::string temporary(name.data());
  const auto fail = [&](int code) {
    error = Reason(code);
    ::unlink(temporary.c_str());
    return false;
  };
  // mkstemp makes the file readable by its owner only; a saved file gets the usual rights, and
  // an existing file keeps its own.
  const mode_t mode = exists ? (existing.st_mode & 07777) : [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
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
  if (::close(fd.release()) != 0) return fail(errno);
  // The injected fault strikes at the last moment, when everything but the rename is done.
  if (faults::ShouldFail(faults::Fault::kFileWrite)) return fail(EIO);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself lasts once the folder is on the disk too.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

}  // namespace host::internal
