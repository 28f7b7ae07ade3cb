/*
 * HostFilename keeps a path as raw bytes and converts to and from String text. In that text, each
 * byte that does not decode as UTF-8, and each backslash followed by 'x', is written as \xHH; the
 * constructor from String turns such escapes, when they stand for a backslash or a byte from 0x80
 * up, back into bytes. The path helpers split and join on '/' bytes, suffix tests ignore case, and
 * GeFExist asks std::filesystem about the path on disk.
 */
#include "host/filename.h"

#include <system_error>

namespace host {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned char kBackslash = 0x5C;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte that the escape `\xHH` at the start of `text` stands for, or -1 when none starts
// there. Only bytes that the text form escapes read back, so that "\x41" stays four letters.
int EscapedByte(std::string_view text) {
  if (text.size() < 4 || text[0] != '\\' || text[1] != 'x') return -1;
  const int high = HexValue(text[2]);
  const int low = HexValue(text[3]);
  if (high < 0 || low < 0) return -1;
  const int byte = high * 16 + low;
  // "\x5C" gives a backslash and "\xC3" gives 195, while "\x7F" returns -1 and stays as four
  // characters.
  return byte == kBackslash || byte >= 0x80 ? byte : -1;
}

void AppendEscape(String& text, unsigned char byte) {
  // Upper-case hex: byte 0xE9 becomes "\xE9".
  const char escape[] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF], '\0'};
  text += String(escape);
}

// Case-blind for ASCII letters, the only ones a suffix test meets in practice.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Adding 32 maps ASCII 'A' to 'Z' onto 'a' to 'z'.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool IsAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

HostFilename::HostFilename(const String& text) {
  const std::string utf8 = text.ToUtf8();
  bytes_.reserve(utf8.size());
  // An escape consumes four characters for one byte; anything else is copied a byte at a time.
  for (size_t i = 0; i < utf8.size();) {
    const int byte = EscapedByte(std::string_view(utf8).substr(i));
    if (byte >= 0) {
      bytes_ += static_cast<char>(byte);
      i += 4;
    } else {
      bytes_ += utf8[i++];
    }
  }
}

HostFilename HostFilename::FromNative(const std::filesystem::path& path) {
  HostFilename name;
  // The native form is taken byte for byte, with no escape decoding.
  name.bytes_ = path.native();
  return name;
}

String HostFilename::GetString() const {
  String text;
  std::string_view rest = bytes_;
  while (!rest.empty()) {
    char32_t c;
    const size_t used = DecodeUtf8Char(rest, &c);
    // A literal backslash before 'x' is escaped as "\x5C", so the path bytes \x41 become the text
    // \x5Cx41, which the constructor reads back as \x41.
    if (used == 0 || (c == kBackslash && rest.size() > 1 && rest[1] == 'x')) {
      AppendEscape(text, static_cast<unsigned char>(rest[0]));
      rest.remove_prefix(1);
    } else {
      text += c;
      rest.remove_prefix(used);
    }
  }
  return text;
}

HostFilename HostFilename::operator+(const HostFilename& sub) const {
  if (sub.IsEmpty()) return *this;
  if (IsEmpty()) return sub;
  HostFilename joined;
  joined.bytes_.reserve(bytes_.size() + 1 + sub.bytes_.size());
  joined.bytes_ = bytes_;
  // "a" + "b" and "a/" + "b" both give "a/b".
  if (joined.bytes_.back() != '/') joined.bytes_ += '/';
  joined.bytes_ += sub.bytes_;
  return joined;
}

HostFilename HostFilename::GetFile() const {
  const size_t slash = bytes_.rfind('/');
  // With no slash, the whole name is the file.
  if (slash == std::string::npos) return *this;
  HostFilename file;
  file.bytes_ = bytes_.substr(slash + 1);
  return file;
}

HostFilename HostFilename::GetDirectory() const {
  const size_t slash = bytes_.rfind('/');
  if (slash == std::string::npos) return HostFilename();
  HostFilename folder;
  // "/etc" gives "/" so the root is kept, while "a/b/c" gives "a/b".
  folder.bytes_ = slash == 0 ? "/" : bytes_.substr(0, slash);
  return folder;
}

void HostFilename::ClearSuffix() {
  const size_t slash = bytes_.rfind('/');
  const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = bytes_.rfind('.');
  // Only a dot inside the file part, and not at its start, counts: "a.tar.gz" becomes "a.tar",
  // while "dir.v1/file" and ".hidden" stay as they are.
  if (dot != std::string::npos && dot > fileStart) bytes_.resize(dot);
}

// `suffix` is given without its dot. "shot.PNG" matches "png", while "png" alone does not, since
// the name must be longer than the suffix and have a dot right before it.
bool HostFilename::CheckSuffix(const String& suffix) const {
  const HostFilename wanted(suffix);
  const size_t slash = bytes_.rfind('/');
  const std::string_view file =
      std::string_view(bytes_).substr(slash == std::string::npos ? 0 : slash + 1);
  // Here lengths are counted in String characters rather than bytes.
  if (!IsAscii(wanted.bytes_)) {
    // Letters beyond ASCII: the text's own case rule decides.
    const String text = GetFile().GetString();
    const Int32 n = suffix.GetLength();
    if (text.GetLength() <= n || text[text.GetLength() - n - 1] != U'.') return false;
    return text.From(text.GetLength() - n).ToLower() == suffix.ToLower();
  }
  const size_t n = wanted.bytes_.size();
  if (file.size() <= n || file[file.size() - n - 1] != '.') return false;
  return EqualsIgnoringAsciiCase(file.substr(file.size() - n), wanted.bytes_);
}

// Empty paths and any status error give false. status follows links; isFolder asks for a folder,
// otherwise anything that exists and is not a folder counts.
bool GeFExist(const HostFilename& path, bool isFolder) {
  if (path.IsEmpty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::status(path.ToNative(), ec);
  if (ec || !std::filesystem::exists(status)) return false;
  return isFolder ? std::filesystem::is_directory(status) : !std::filesystem::is_directory(status);
}

}  // namespace host
