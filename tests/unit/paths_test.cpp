// File names from description files stay inside their set folder.
#include <gtest/gtest.h>

#include "library/paths.h"

namespace {

using namespace lumivane;

TEST(JoinSetFile, ConfinesNamesToTheSetFolder) {
  struct Case {
    const char* name;
    const char* joined;  // "" for a name that escapes
  };
  // Names are joined without normalising, and a ".." passes while the path stays at or below the
  // folder. So "maps/../sky.hdr" joins, but "maps/../../B/sky.hdr" climbs above the folder and
  // gives "". Backslashes count as separators, and a drive letter is refused only at the start, so
  // "maps/C:sky.hdr" joins.
  const Case cases[] = {
      {"sky.hdr", "/sets/A/sky.hdr"},
      {"maps/sky.hdr", "/sets/A/maps/sky.hdr"},
      {"./sky.hdr", "/sets/A/./sky.hdr"},
      {"maps/../sky.hdr", "/sets/A/maps/../sky.hdr"},
      {"a..b.hdr", "/sets/A/a..b.hdr"},
      {"..", ""},
      {"../B/sky.hdr", ""},
      {"maps/../../B/sky.hdr", ""},
      {"..\\B\\sky.hdr", ""},
      {"maps\\..\\..\\sky.hdr", ""},
      {"/etc/passwd", ""},
      {"\\\\server\\share\\sky.hdr", ""},
      {"C:\\sky.hdr", ""},
      {"C:sky.hdr", ""},
      {"d:/maps/sky.hdr", ""},
      {"sky:01.hdr", "/sets/A/sky:01.hdr"},
      {"maps/C:sky.hdr", "/sets/A/maps/C:sky.hdr"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinSetFile("/sets/A", c.name).GetString(), String(c.joined)) << c.name;
  }
  // An empty folder gives an empty result, even for a plain name.
  EXPECT_TRUE(JoinSetFile("", "sky.hdr").IsEmpty());
}

}  // namespace
