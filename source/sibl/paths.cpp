#include "sibl/paths.h"

namespace lumivane {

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
      // A drive or device prefix such as "C:" makes the name absolute on Windows.
      Int32 colon;
      if (start == 0 && part.FindFirst(":", &colon)) return HostFilename();
      ++depth;
    }
    start = i + 1;
  }
  return folder + HostFilename(name);
}

}  // namespace lumivane
