// Line helpers of description files, and colour texts.
#include <gtest/gtest.h>

#include "library/iniread.h"
#include "manager/dialog.h"

namespace {

using namespace lumivane;

// Only space, tab, CR and LF are stripped, from the ends the call names.
TEST(IniReader, TrimTakesOnlyTheFourBlanks) {
  EXPECT_EQ(IniReader::Trim(" \t\r\n "), String());
  EXPECT_EQ(IniReader::Trim(" \tkey = v \r"), String("key = v"));
  EXPECT_EQ(IniReader::TrimLeft("  a  "), String("a  "));
  EXPECT_EQ(IniReader::TrimRight("  a  "), String("  a"));
  // A form feed and a non-breaking space are no white space.
  EXPECT_EQ(IniReader::Trim("\fa\f"), String("\fa\f"));
  // The non-breaking spaces stay. A length of 3 shows that GetLength counts characters, not UTF-8
  // bytes.
  EXPECT_EQ(IniReader::Trim("\u00a0a\u00a0").GetLength(), 3);
  EXPECT_EQ(IniReader::Trim(""), String());
}

// The key is the text before the first '=' with only its right end trimmed, so "  lead" keeps its
// leading blanks. The value is the rest, trimmed and then stripped of every double quote at either
// end, while inner and single quotes stay. A line without '=' gives an empty key and value.
TEST(IniReader, KeysAndValues) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"Name = \"Harbour\"", "Name", "Harbour"},
      {"Name \t= x", "Name", "x"},
      {"=value", "", "value"},
      {"a=b=c", "a", "b=c"},
      {"  lead = x", "  lead", "x"},
      {"key=", "key", ""},
      {"key=   ", "key", ""},
      {"key=\"\"", "key", ""},
      {"key=\" spaced \"", "key", " spaced "},
      {"key=\"open", "key", "open"},
      {"key=close\"", "key", "close"},
      {"key=say \"hi\" now", "key", "say \"hi\" now"},
      {"key=\"\"both\"\"", "key", "both"},
      {"key='single'", "key", "'single'"},
      {"no equals here", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniReader::GetKey(c.line), String(c.key)) << c.line;
    EXPECT_EQ(IniReader::GetValue(c.line), String(c.value)) << c.line;
  }
  EXPECT_EQ(IniReader::StripQuotes("\"\"\""), String());
}

// Each part is divided by 255 without clamping, so 300 gives about 1.176. Fractions are read too:
// 127.5 / 255 = 0.5.
TEST(ParseColor, ChannelsFrom0To255) {
  struct Case {
    const char* text;
    Vector colour;
  };
  const Case cases[] = {
      {"255,128,0", {1.0, 0.5019607843137255, 0.0}},
      {"  255,128,0 \t", {1.0, 0.5019607843137255, 0.0}},
      {"300,0,0", {300.0 / 255.0, 0.0, 0.0}},
      {"127.5,0,0", {0.5, 0.0, 0.0}},
      {"255, 51, 102", {1.0, 0.2, 0.4}},
      {"0,0,0,255", {0.0, 0.0, 0.0}},  // a fourth part stays in blue's text
      {"", {1.0, 1.0, 0.0}},
      // Fewer parts: the missing channels are full, and blue reads from the start again.
      {"51", {1.0, 1.0, 0.2}},
      {"51,102", {0.2, 1.0, 0.2}},
  };
  for (const Case& c : cases) {
    const Vector v = SIBLDialog::ParseColor(c.text);
    EXPECT_DOUBLE_EQ(v.x, c.colour.x) << c.text;
    EXPECT_DOUBLE_EQ(v.y, c.colour.y) << c.text;
    EXPECT_DOUBLE_EQ(v.z, c.colour.z) << c.text;
  }
}

}  // namespace
