#include "host/file.h"

#include <algorithm>
#include <system_error>

#include "host/console.h"
#include "host/faults.h"

namespace host {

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
  if (!faults::ShouldFail(faults::Fault::kFileOpen) && GeFExist(path)) {
    file_ = std::fopen(path.ToNative().c_str(), "rb");
  }
  if (file_ == nullptr && dialog == FileDialog::kAny) {
    ShowHostError(String("Cannot open file: ") + path.GetString());
  }
  return file_ != nullptr;
}

Int64 BaseFile::ReadBytes(void* buffer, Int64 count, bool justTry) {
  if (file_ == nullptr || count <= 0) return 0;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), file_);
  if (!justTry && static_cast<Int64>(got) < count) return 0;
  return static_cast<Int64>(got);
}

void BaseFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

std::unique_ptr<BrowseFiles> BrowseFiles::Alloc() {
  if (faults::ShouldFail(faults::Fault::kBrowseAlloc)) return nullptr;
  return std::unique_ptr<BrowseFiles>(new BrowseFiles());
}

void BrowseFiles::Init(const HostFilename& folder, Int32) {
  entries_.clear();
  next_ = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.ToNative(), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code dirEc;
    entries_.push_back({HostFilename::FromNative(it->path().filename()), it->is_directory(dirEc)});
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.name.GetString() < b.name.GetString(); });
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
  return next_ > 0 ? entries_[next_ - 1].name : HostFilename();
}

}  // namespace host
