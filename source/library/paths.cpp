#include "library/paths.h"

namespace lumivane {
namespace {

// "C:" or "C:sky.hdr": a drive letter makes a name absolute (or drive-relative) on Windows.
// Other names with a colon are ordinary file names.
bool IsDrivePrefix(const String& part) {
  if (part.GetLength() < 2 || part[1] != U':') return false;
  const char32_t letter = part[0];
  return (letter >= U'A' && letter <= U'Z') || (letter >= U'a' && letter <= U'z');
}

}  // namespace

HostFilename JoinSetFile(const HostFilename& folder, const String& name) {
  if (name.IsEmpty() || folder.IsEmpty()) return HostFilename();
  // Both separators count: a set made on Windows may name "maps\sky.hdr".
  Int32 depth = 0;
  Int32 start = 0;
  const Int32 length = name.GetLength();
  if (name[0] == U'/' || name[0] == U'\\') return HostFilename();
  for (Int32 i = 0; i <= length; ++i) {
    if (i < length && name[i] != U'/' && name[i] != U'\\') continue;
    const String part = name.SubStr(start, i - start);
    if (part == "..") {
      if (--depth < 0) return HostFilename();
    } else if (!part.IsEmpty() && !(part == ".")) {
      if (start == 0 && IsDrivePrefix(part)) return HostFilename();
      ++depth;
    }
    start = i + 1;
  }
  return folder + HostFilename(name);
}

}  // namespace lumivane
