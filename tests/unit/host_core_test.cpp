// The host's text, path, container, array and file services as the plug-in relies on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "host/array.h"
#include "host/console.h"
#include "host/container.h"
#include "host/faults.h"
#include "host/file.h"
#include "host/string.h"
#include "temp_folder.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

TEST(String, CountsCharactersNotBytes) {
  const String s = String::FromUtf8("标准 Grüner");
  EXPECT_EQ(s.GetLength(), 9);
  EXPECT_EQ(s.SubStr(3, 6).ToUtf8(), "Grüner");
  EXPECT_EQ(s.ToUtf8(), "标准 Grüner");
  Int32 at;
  EXPECT_TRUE(s.FindFirst("ü", &at));
  EXPECT_EQ(at, 5);
}

// The Windows-1252 rule maps each invalid byte to a character of its own, so the two bytes of the
// cut sequence come back as two characters instead of being dropped or joined.
TEST(String, InvalidBytesFollowTheChosenRule) {
  const std::string bytes = "Gr\xfcner \x80 \xe6\xa0";  // Latin-1 u-umlaut, euro sign, cut sequence
  EXPECT_EQ(String::FromUtf8(bytes, String::InvalidByte::kWindows1252).ToUtf8(),
            "Grüner € æ\xc2\xa0");
  // Without a rule, the invalid byte becomes U+FFFD, whose UTF-8 form is EF BF BD.
  EXPECT_EQ(String::FromUtf8("a\xff").ToUtf8(), "a\xEF\xBF\xBD");
  // Overlong encodings and surrogates are no valid sequences.
  EXPECT_EQ(String::FromUtf8("\xc0\xaf", String::InvalidByte::kWindows1252).ToUtf8(), "À¯");
  // An encoded surrogate is refused as a sequence, so its three bytes count as three characters
  // rather than one.
  EXPECT_EQ(String::FromUtf8("\xed\xa0\x80").GetLength(), 3);
}

TEST(String, FindAnswersFoundAndWhere) {
  const String s = "a=b=c";
  // `at` starts at 99 so that the miss below shows FindFirst writing -1 rather than leaving the
  // old value.
  Int32 at = 99;
  EXPECT_TRUE(s.FindFirst("=", &at, 0));
  EXPECT_EQ(at, 1);
  EXPECT_TRUE(s.FindFirst("=", &at, 2));
  EXPECT_EQ(at, 3);
  EXPECT_FALSE(s.FindFirst("=", &at, 4));
  EXPECT_EQ(at, -1);
  // A start past the end is a plain miss, just like a start after the last match.
  EXPECT_FALSE(s.FindFirst("=", &at, 50));
  EXPECT_TRUE(s.FindLast("=", &at));
  EXPECT_EQ(at, 3);
  // With a start, FindLast searches backward from index 2, so it skips the match at 3 and finds
  // the one at 1.
  EXPECT_TRUE(s.FindLast("=", &at, 2));
  EXPECT_EQ(at, 1);
}

// SubStr clamps the length to the end: start 4 with length 100 gives the two characters left,
// while a start at the end or before 0 gives an empty string and no failure.
TEST(String, PartStopsAtTheEnd) {
  const String s = "abcdef";
  EXPECT_EQ(s.SubStr(4, 100), String("ef"));
  EXPECT_EQ(s.SubStr(6, 1), String());
  EXPECT_EQ(s.SubStr(-1, 2), String());
  EXPECT_EQ(s.Left(0), String());
  String t = "ac";
  // Insert puts the text before the given index, so "b" lands between "a" and "c".
  t.Insert(1, "b");
  EXPECT_EQ(t, String("abc"));
  EXPECT_LT(String("a").Compare("b"), 0);
  EXPECT_EQ(String("b").Compare("b"), 0);
}

// Lower-casing folds the ASCII capitals and the Latin-1 capitals À to Þ, less the sign ×;
// the characters on either side of each range, and everything else, stay as they are.
TEST(String, LowerCasingFoldsExactlyTheCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"A", "a"}, {"Z", "z"},
      {"@", "@"}, {"[", "["},
      {"a", "a"}, {"z", "z"},
      {"`", "`"}, {"{", "{"},
      {"À", "à"}, {"É", "é"},
      {"Ö", "ö"}, {"Ø", "ø"},
      {"Þ", "þ"}, {"×", "×"},
      {"¿", "¿"}, {"ß", "ß"},
      {"à", "à"}, {"é", "é"},
      {"þ", "þ"}, {"÷", "÷"},
      {"ÿ", "ÿ"}, {"MiXeD Zenith ÄÖÜ", "mixed zenith äöü"},
  };
  // Each case is compared as UTF-8 bytes, and the input is printed, so a wrongly folded character
  // names its own case.
  for (const auto& [text, lower] : cases) {
    EXPECT_EQ(String(text).ToLower().ToUtf8(), lower) << text;
  }
}

// Both parsers read the longest leading number and ignore the rest, so "1] ; note" gives 1 and
// "0,5" stops at the comma.
TEST(String, DecimalParses) {
  struct Case {
    const char* text;
    Int32 integer;
    Float number;
  };
  // ParseInt32 stops at the first character that is not a digit, so "+3.5" gives 3 and "1e3" gives
  // 1, while ParseFloat reads the exponent to 1000. A value out of range gives 0: "-2147483649" as
  // an integer, and "1e999" or "1e-999" as a Float. Neither parser accepts "nan" or "inf".
  const Case cases[] = {
      {"42", 42, 42.0},
      {"  -7", -7, -7.0},
      {"+3.5", 3, 3.5},
      {"1] ; note", 1, 1.0},
      {"", 0, 0.0},
      {"abc", 0, 0.0},
      {"0,5", 0, 0.0},
      {"1e3", 1, 1000.0},
      {"2.5e", 2, 2.5},
      {".5", 0, 0.5},
      {"99999999999", 0, 99999999999.0},  // too large for an Int32
      {"2147483647", 2147483647, 2147483647.0},
      {"-2147483648", -2147483647 - 1, -2147483648.0},
      {"-2147483649", 0, -2147483649.0},
      {"1e999", 1, 0.0},  // too large for a Float
      {"-1e999", -1, 0.0},
      {"1.7e308", 1, 1.7e308},
      {"1e-999", 1, 0.0},
      {"nan", 0, 0.0},
      {"inf", 0, 0.0},
      {"-", 0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String(c.text).ParseInt32(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(String(c.text).ParseFloat(), c.number) << c.text;
  }
  // `parsed` starts true, so the check shows that a text not starting with a number clears the
  // flag.
  bool parsed = true;
  String("smith1").ParseInt32(&parsed);
  EXPECT_FALSE(parsed);
  EXPECT_EQ(String::FromInt(-1250), String("-1250"));
}

// Joining with + inserts one separator, and CheckSuffix ignores case ("hdr" matches "HDR") but
// compares the whole suffix, so "dr" fails.
TEST(HostFilename, PartsAndSuffix) {
  const HostFilename folder = "/sets/Harbour";
  const HostFilename path = folder + HostFilename("maps/sky.HDR");
  EXPECT_EQ(path.GetString(), String("/sets/Harbour/maps/sky.HDR"));
  EXPECT_EQ(path.GetFile().GetString(), String("sky.HDR"));
  EXPECT_EQ(path.GetDirectory().GetString(), String("/sets/Harbour/maps"));
  EXPECT_TRUE(path.CheckSuffix("hdr"));
  EXPECT_FALSE(path.CheckSuffix("dr"));
  // A name without a dot has no suffix, even when the whole name equals the suffix asked for.
  EXPECT_FALSE(HostFilename("ibl").CheckSuffix("ibl"));
  HostFilename bare = path;
  bare.ClearSuffix();
  EXPECT_EQ(bare.GetString(), String("/sets/Harbour/maps/sky"));
  // ClearSuffix only looks for a dot in the last part, so a dot in a folder name leaves the path
  // unchanged.
  HostFilename dotted = "/a.b/c";
  dotted.ClearSuffix();
  EXPECT_EQ(dotted.GetString(), String("/a.b/c"));
}

// Names that are no UTF-8 keep their bytes; their text form shows the odd bytes as \xHH and
// reads back to the same bytes.
TEST(HostFilename, BytesSurviveTheTextForm) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // In the case of "a\\xE9", the backslash itself is written as an escape, so the text form cannot
  // read back as the single byte E9.
  const Case cases[] = {
      {"Caf\xe9", "Caf\\xE9"},             // Latin-1
      {"\xff\xfe set", "\\xFF\\xFE set"},  // stray bytes
      {"标准 Grüner", "标准 Grüner"},      // UTF-8 stays as it is
      {"\xe6\xa0", "\\xE6\\xA0"},          // a cut UTF-8 sequence
      {"a\\xE9", "a\\x5CxE9"},             // a name that looks like an escape
      {"a\\b", "a\\b"},                    // other backslashes stay
      {"x\\\xe9", "x\\\\xE9"},             // a backslash before an odd byte
  };
  // Each name must keep its bytes and show the listed text. Reading that text back, either
  // directly or after a round trip through UTF-8, must restore the same bytes.
  for (const Case& c : cases) {
    const HostFilename path = HostFilename::FromNative(c.bytes);
    EXPECT_EQ(path.GetBytes(), c.bytes) << c.text;
    EXPECT_EQ(path.GetString().ToUtf8(), c.text);
    EXPECT_EQ(HostFilename(path.GetString()).GetBytes(), c.bytes) << c.text;
    EXPECT_EQ(HostFilename(String::FromUtf8(path.GetString().ToUtf8())), path) << c.text;
  }
  // Typed text: escapes of other bytes stay text, so no escape makes a separator or a NUL.
  EXPECT_EQ(HostFilename("caf\\xe9.ibl").GetBytes(), "caf\xe9.ibl");
  EXPECT_EQ(HostFilename("..\\x2F\\x00").GetBytes(), "..\\x2F\\x00");
  // Joining two byte names keeps both sets of bytes. GetFile, GetDirectory and CheckSuffix then
  // work on bytes, and the suffix still matches without regard to case after a non-UTF-8 byte.
  const HostFilename odd =
      HostFilename::FromNative("/sets/\xff") + HostFilename::FromNative("\xe9.IBL");
  EXPECT_EQ(odd.GetBytes(), "/sets/\xff/\xe9.IBL");
  EXPECT_EQ(odd.GetFile().GetBytes(), "\xe9.IBL");
  EXPECT_EQ(odd.GetDirectory().GetBytes(), "/sets/\xff");
  EXPECT_TRUE(odd.CheckSuffix("ibl"));
}

// Each test gets a fresh folder holding one folder and two files whose names sort a, b, c.
// TearDown resets faults, so an arming that a test does not use up cannot fail calls in the next
// test.
class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "b_folder");
    test_files::WriteFile(root_ / "c.txt", "0123456789");
    test_files::WriteFile(root_ / "a.ibl", "x");
  }
  void TearDown() override { faults::Reset(); }
  HostFilename Root() const { return HostFilename::FromNative(root_.path()); }
  test_files::TempFolder root_{"lumivane-host"};
};

// GeFExist answers false for a folder unless its second argument asks for folders as well.
TEST_F(HostFiles, ExistenceTellsFilesFromFolders) {
  EXPECT_TRUE(GeFExist(Root() + HostFilename("c.txt")));
  EXPECT_FALSE(GeFExist(Root() + HostFilename("b_folder")));
  EXPECT_TRUE(GeFExist(Root() + HostFilename("b_folder"), true));
  EXPECT_FALSE(GeFExist(Root() + HostFilename("missing")));
}

// c.txt holds 10 bytes. After 4 are read, a 32-byte read that accepts a shorter file returns the 6
// left; once the file is closed, reads return 0.
TEST_F(HostFiles, ReadAcceptsAShorterFileOnlyWhenAsked) {
  char buffer[32] = {};
  auto file = BaseFile::Alloc();
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Open(Root() + HostFilename("c.txt"), FileOpen::kRead, FileDialog::kAny,
                         ByteOrder::kMotorola, 0, 0));
  EXPECT_EQ(file->ReadBytes(buffer, 4, false), 4);
  EXPECT_EQ(file->ReadBytes(buffer, 32, true), 6);
  file->Close();
  EXPECT_EQ(file->ReadBytes(buffer, 4, true), 0);
}

// The arming fails only the next Alloc, so the second Alloc succeeds. The injected open failure
// then writes exactly one host error to the console.
TEST_F(HostFiles, FailuresAreInjectedAndReported) {
  ClearConsole();
  faults::Arm(faults::Fault::kBaseFileAlloc);
  EXPECT_FALSE(BaseFile::Alloc());
  auto file = BaseFile::Alloc();
  ASSERT_TRUE(file);
  faults::Arm(faults::Fault::kFileOpen);
  EXPECT_FALSE(file->Open(Root() + HostFilename("c.txt"), FileOpen::kRead, FileDialog::kAny,
                          ByteOrder::kMotorola, 0, 0));
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].kind, ConsoleEntry::Kind::kHostError);
  // A folder never opens as a file; without the dialog flag the host stays silent.
  EXPECT_FALSE(file->Open(Root() + HostFilename("b_folder"), FileOpen::kRead,
                          FileDialog::kIgnoreOpen, ByteOrder::kMotorola, 0, 0));
  EXPECT_EQ(ConsoleEntries().size(), 1u);
  faults::Arm(faults::Fault::kBrowseAlloc);
  EXPECT_FALSE(BrowseFiles::Alloc());
}

// Only regular files open, and a FIFO, a device or a folder fails at once instead of blocking.
TEST_F(HostFiles, OnlyRegularFilesOpen) {
  // Opening a FIFO for reading would normally wait for a writer, which is why the FIFO is among
  // the paths expected to fail.
  ASSERT_EQ(::mkfifo((root_ / "pipe.ibl").c_str(), 0600), 0);
  const HostFilename others[] = {Root() + HostFilename("pipe.ibl"), HostFilename("/dev/zero"),
                                 Root() + HostFilename("b_folder"), Root() + HostFilename("none")};
  auto file = BaseFile::Alloc();
  ASSERT_TRUE(file);
  char buffer[8];
  for (const HostFilename& path : others) {
    EXPECT_FALSE(
        file->Open(path, FileOpen::kRead, FileDialog::kIgnoreOpen, ByteOrder::kMotorola, 0, 0))
        << path.GetString().ToUtf8();
    // After a failed Open, ReadBytes returns 0 rather than reading from anything opened earlier.
    EXPECT_EQ(file->ReadBytes(buffer, sizeof buffer, true), 0);
  }
  ASSERT_TRUE(file->Open(Root() + HostFilename("c.txt"), FileOpen::kRead, FileDialog::kIgnoreOpen,
                         ByteOrder::kMotorola, 0, 0));
  // The same object still opens a regular file after four failures, and reports its 10 bytes.
  EXPECT_EQ(file->GetLength(), 10);
}

TEST_F(HostFiles, ListingComesInNameOrder) {
  auto browse = BrowseFiles::Alloc();
  ASSERT_TRUE(browse);
  browse->Init(Root(), 0);
  std::vector<std::pair<std::string, bool>> seen;
  while (browse->GetNext())
    seen.emplace_back(browse->GetFilename().GetString().ToUtf8(), browse->IsDir());
  const std::vector<std::pair<std::string, bool>> expected = {
      {"a.ibl", false}, {"b_folder", true}, {"c.txt", false}};
  EXPECT_EQ(seen, expected);
  // Init on a missing folder yields no entries, with no separate error.
  browse->Init(Root() + HostFilename("missing"), 0);
  EXPECT_FALSE(browse->GetNext());
}

// Names that are no UTF-8 are listed in the order of their bytes, with their kinds, links
// followed, and open exactly as listed.
TEST_F(HostFiles, ListingKeepsTheBytesOfEveryName) {
  // The expected order follows byte values: "Z" sorts before the lower-case names, and the names
  // starting with FF sort last. The link to a folder is followed and listed as a folder.
  const fs::path odd = root_ / "odd";
  fs::create_directories(odd / "caf\xe9");
  fs::create_directories(odd / "\xff\xfe");
  test_files::WriteFile(odd / "Z\xe9.ibl", "latin");
  fs::create_directory_symlink(odd / "caf\xe9", odd / "link");
  auto browse = BrowseFiles::Alloc();
  browse->Init(HostFilename::FromNative(odd), 0);
  std::vector<std::pair<std::string, bool>> seen;
  std::vector<HostFilename> names;
  while (browse->GetNext()) {
    seen.emplace_back(browse->GetFilename().GetBytes(), browse->IsDir());
    names.push_back(browse->GetFilename());
  }
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Z\xe9.ibl", false}, {"caf\xe9", true}, {"link", true}, {"\xff\xfe", true}};
  EXPECT_EQ(seen, expected);
  auto file = BaseFile::Alloc();
  ASSERT_TRUE(file->Open(HostFilename::FromNative(odd) + names[0], FileOpen::kRead,
                         FileDialog::kAny, ByteOrder::kMotorola, 0, 0));
  char buffer[16];
  // The file holds "latin", 5 bytes, so opening the listed name reaches the file that was written.
  EXPECT_EQ(file->ReadBytes(buffer, sizeof buffer, true), 5);
  EXPECT_TRUE(GeFExist(HostFilename::FromNative(odd) + names[3], true));
}

TEST(HostContainer, TypedValuesWithFallbacks) {
  HostContainer c(1025128);
  c.SetBool(1, true);
  c.SetInt32(2, 7);
  c.SetFloat(3, 2.5);
  c.SetString(4, "text");
  c.SetFilename(5, "/a/b");
  c.SetVector(6, {1, 2, 3});
  EXPECT_EQ(c.GetId(), 1025128);
  EXPECT_TRUE(c.GetBool(1));
  EXPECT_EQ(c.GetInt32(2), 7);
  EXPECT_EQ(c.GetFloat(3), 2.5);
  EXPECT_EQ(c.GetString(4), String("text"));
  EXPECT_EQ(c.GetFilename(5).GetString(), String("/a/b"));
  EXPECT_EQ(c.GetVector(6), (Vector{1, 2, 3}));
  // The typed getters return the fallback both when the id holds another type and when the id is
  // missing.
  EXPECT_EQ(c.GetInt32(4, -1), -1);   // wrong type
  EXPECT_EQ(c.GetInt32(99, -2), -2);  // missing
  HostContainer other;
  other.SetInt32(2, 8);
  other.SetInt32(7, 1);
  // MergeFrom overwrites the ids both containers share, adds the new ones, and keeps the rest, as
  // ids 2, 7 and 1 show.
  c.MergeFrom(other);
  EXPECT_EQ(c.GetInt32(2), 8);
  EXPECT_EQ(c.GetInt32(7), 1);
  EXPECT_TRUE(c.GetBool(1));
}

TEST(BaseArray, GrowthCanFail) {
  BaseArray<int> array;
  EXPECT_TRUE(array.Append(1));
  faults::Arm(faults::Fault::kArrayGrow);
  EXPECT_FALSE(array.Append(2));
  EXPECT_EQ(array.GetCount(), 1);
  // After skipping one call, the arming fails the next: Resize(3) passes, Resize(4) fails, and
  // shrinking does not count as growth.
  faults::Arm(faults::Fault::kArrayGrow, 1);
  EXPECT_TRUE(array.Resize(3));
  EXPECT_FALSE(array.Resize(4));
  EXPECT_TRUE(array.Resize(2));  // shrinking needs no memory
  EXPECT_EQ(array.GetCount(), 2);
  faults::Arm(faults::Fault::kMemoryBlock);
  EXPECT_EQ(NewBlock<int>(4), nullptr);
  auto block = NewBlock<int>(4);
  ASSERT_NE(block, nullptr);
  // A fresh NewBlock is zero-filled, as its last element shows.
  EXPECT_EQ(block[3], 0);
  // This test has no fixture, so it resets faults itself.
  faults::Reset();
}

// Fault injection: each arming passes `skip` calls, then fails `count` calls, of its fault and
// qualifier only.
TEST(Faults, AnArmingFailsExactlyTheCallsItNames) {
  struct Case {
    Int32 skip;
    Int32 count;
    std::vector<bool> calls;
  };
  // With skip 0 and count 1, only the first call fails. With skip 2 and count 2, the third and
  // fourth calls fail. Count 0 fails none, and count -1 with skip 1 fails neither of two calls.
  const Case cases[] = {
      {0, 1, {true, false, false}},
      {2, 2, {false, false, true, true, false}},
      {0, 0, {false, false}},
      {1, -1, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "skip " << c.skip << ", count " << c.count);
    faults::Reset();
    faults::Arm(faults::Fault::kFileOpen, c.skip, c.count, 0);
    std::vector<bool> calls;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      // These calls use another qualifier or another fault and come before each counted call. They
      // must not use up the arming's skip or count, or the failures would move earlier.
      EXPECT_FALSE(faults::ShouldFail(faults::Fault::kFileOpen, 7)) << "another qualifier";
      EXPECT_FALSE(faults::ShouldFail(faults::Fault::kBaseFileAlloc)) << "another fault";
      calls.push_back(faults::ShouldFail(faults::Fault::kFileOpen));
    }
    EXPECT_EQ(calls, c.calls);
  }
  faults::Reset();
}

}  // namespace
