#include "host/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/console.h"
#include "host/faults.h"
#include "safe_io.h"

namespace host {
namespace {

// Room for the entries that one getdents64 call hands over; a set folder fits in one.
constexpr size_t kListingChunk = 32 * 1024;

bool IsDotOrDotDot(std::string_view name) {
  return name == "." || name == "..";
}

// Whether the entry `name` of the open folder `folder` is a folder. The listing's own entry
// type answers without a further system call; only an entry of unknown type or a link (whose
// target decides, as everywhere in the host) is looked up.
bool IsFolderEntry(int folder, const char* name, unsigned char type) {
  if (type == DT_DIR) return true;
  if (type != DT_UNKNOWN && type != DT_LNK) return false;
  struct stat status {};
  return ::fstatat(folder, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::unique_ptr<BaseFile> BaseFile::Alloc() {
  if (faults::ShouldFail(faults::Fault::kBaseFileAlloc)) return nullptr;
  return std::unique_ptr<BaseFile>(new BaseFile());
}

BaseFile::~BaseFile() {
  Close();
}

bool BaseFile::Open(const HostFilename& path, FileOpen, FileDialog dialog, ByteOrder, Int32,
                    Int32) {
  Close();
  std::uintmax_t length = 0;
  if (!faults::ShouldFail(faults::Fault::kFileOpen) && !path.IsEmpty()) {
    fd_ = internal::OpenRegularFile(path.GetBytes().c_str(), &length);
  }
  if (fd_ < 0 && dialog == FileDialog::kAny) {
    ShowHostError(String("Cannot open file: ") + path.GetString());
  }
  length_ = fd_ >= 0 ? static_cast<Int64>(length) : 0;
  return fd_ >= 0;
}

Int64 BaseFile::ReadBytes(void* buffer, Int64 count, bool justTry) {
  if (fd_ < 0 || count <= 0) return 0;
  char* into = static_cast<char*>(buffer);
  Int64 done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, into + done, static_cast<size_t>(count - done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
    position_ += got;
    // A file that has given all it held at the open is at its end: no read to learn that.
    if (position_ >= length_) break;
  }
  if (!justTry && done < count) return 0;
  return done;
}

void BaseFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  length_ = 0;
  position_ = 0;
}

std::unique_ptr<BrowseFiles> BrowseFiles::Alloc() {
  if (faults::ShouldFail(faults::Fault::kBrowseAlloc)) return nullptr;
  return std::unique_ptr<BrowseFiles>(new BrowseFiles());
}

void BrowseFiles::Init(const HostFilename& folder, Int32) {
  names_.clear();
  entries_.clear();
  next_ = 0;
  const int fd = ::open(folder.GetBytes().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(struct dirent64) char chunk[kListingChunk];
  for (;;) {
    const ssize_t got = ::getdents64(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(chunk + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (IsDotOrDotDot(name)) continue;
      entries_.push_back({static_cast<std::uint32_t>(names_.size()),
                          static_cast<std::uint32_t>(name.size()),
                          IsFolderEntry(fd, entry->d_name, entry->d_type)});
      names_ += name;
    }
  }
  ::close(fd);
  std::sort(entries_.begin(), entries_.end(),
            [this](const Entry& a, const Entry& b) { return Name(a) < Name(b); });
}

bool BrowseFiles::GetNext() {
  if (next_ >= entries_.size()) return false;
  ++next_;
  return true;
}

bool BrowseFiles::IsDir() const {
  return next_ > 0 && entries_[next_ - 1].isDir;
}

HostFilename BrowseFiles::GetFilename() const {
  return next_ > 0 ? HostFilename::FromNative(std::string(Name(entries_[next_ - 1])))
                   : HostFilename();
}

}  // namespace host
