#include "host/filename.h"

#include <system_error>

namespace host {

HostFilename HostFilename::FromNative(const std::filesystem::path& path) {
  const auto utf8 = path.generic_u8string();
  return HostFilename(
      String::FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size())));
}

std::filesystem::path HostFilename::ToNative() const {
  const std::string utf8 = path_.ToUtf8();
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

HostFilename HostFilename::operator+(const HostFilename& sub) const {
  if (sub.IsEmpty()) return *this;
  if (IsEmpty()) return sub;
  String joined = path_;
  if (joined[joined.GetLength() - 1] != U'/') joined += U'/';
  return HostFilename(joined + sub.path_);
}

HostFilename HostFilename::GetFile() const {
  Int32 slash;
  if (!path_.FindLast("/", &slash)) return *this;
  return HostFilename(path_.From(slash + 1));
}

HostFilename HostFilename::GetDirectory() const {
  Int32 slash;
  if (!path_.FindLast("/", &slash)) return HostFilename();
  if (slash == 0) return HostFilename("/");
  return HostFilename(path_.Left(slash));
}

void HostFilename::ClearSuffix() {
  const Int32 fileStart = path_.GetLength() - GetFile().path_.GetLength();
  Int32 dot;
  if (path_.FindLast(".", &dot) && dot > fileStart) path_ = path_.Left(dot);
}

bool HostFilename::CheckSuffix(const String& suffix) const {
  const String file = GetFile().path_;
  const Int32 n = suffix.GetLength();
  if (file.GetLength() <= n) return false;
  if (file[file.GetLength() - n - 1] != U'.') return false;
  return file.From(file.GetLength() - n).ToLower() == suffix.ToLower();
}

bool GeFExist(const HostFilename& path, bool isFolder) {
  if (path.IsEmpty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::status(path.ToNative(), ec);
  if (ec || !std::filesystem::exists(status)) return false;
  return isFolder ? std::filesystem::is_directory(status) : !std::filesystem::is_directory(status);
}

}  // namespace host
