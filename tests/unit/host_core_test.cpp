// The host's text, path, container, array and file services as the plug-in relies on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/array.h"
#include "host/console.h"
#include "host/container.h"
#include "host/file.h"
#include "host/string.h"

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

TEST(String, InvalidBytesFollowTheChosenRule) {
  const std::string bytes = "Gr\xfcner \x80 \xe6\xa0";  // Latin-1 u-umlaut, euro sign, cut sequence
  EXPECT_EQ(String::FromUtf8(bytes, String::InvalidByte::kWindows1252).ToUtf8(),
            "Grüner € æ\xc2\xa0");
  EXPECT_EQ(String::FromUtf8("a\xff").ToUtf8(), "a\xEF\xBF\xBD");
  // Overlong encodings and surrogates are no valid sequences.
  EXPECT_EQ(String::FromUtf8("\xc0\xaf", String::InvalidByte::kWindows1252).ToUtf8(), "À¯");
  EXPECT_EQ(String::FromUtf8("\xed\xa0\x80").GetLength(), 3);
}

TEST(String, FindAnswersFoundAndWhere) {
  const String s = "a=b=c";
  Int32 at = 99;
  EXPECT_TRUE(s.FindFirst("=", &at, 0));
  EXPECT_EQ(at, 1);
  EXPECT_TRUE(s.FindFirst("=", &at, 2));
  EXPECT_EQ(at, 3);
  EXPECT_FALSE(s.FindFirst("=", &at, 4));
  EXPECT_EQ(at, -1);
  EXPECT_FALSE(s.FindFirst("=", &at, 50));
  EXPECT_TRUE(s.FindLast("=", &at));
  EXPECT_EQ(at, 3);
  EXPECT_TRUE(s.FindLast("=", &at, 2));
  EXPECT_EQ(at, 1);
}

TEST(String, PartStopsAtTheEnd) {
  const String s = "abcdef";
  EXPECT_EQ(s.SubStr(4, 100), String("ef"));
  EXPECT_EQ(s.SubStr(6, 1), String());
  EXPECT_EQ(s.SubStr(-1, 2), String());
  EXPECT_EQ(s.Left(0), String());
  String t = "ac";
  t.Insert(1, "b");
  EXPECT_EQ(t, String("abc"));
  EXPECT_EQ(String("MiXeD Ä").ToLower(), String("mixed ä"));
  EXPECT_LT(String("a").Compare("b"), 0);
  EXPECT_EQ(String("b").Compare("b"), 0);
}

TEST(String, DecimalParses) {
  struct Case {
    const char* text;
    Int32 integer;
    Float number;
  };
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
  bool parsed = true;
  String("smith1").ParseInt32(&parsed);
  EXPECT_FALSE(parsed);
  EXPECT_EQ(String::FromInt(-1250), String("-1250"));
}

TEST(HostFilename, PartsAndSuffix) {
  const HostFilename folder = "/sets/Harbour";
  const HostFilename path = folder + HostFilename("maps/sky.HDR");
  EXPECT_EQ(path.GetString(), String("/sets/Harbour/maps/sky.HDR"));
  EXPECT_EQ(path.GetFile().GetString(), String("sky.HDR"));
  EXPECT_EQ(path.GetDirectory().GetString(), String("/sets/Harbour/maps"));
  EXPECT_TRUE(path.CheckSuffix("hdr"));
  EXPECT_FALSE(path.CheckSuffix("dr"));
  EXPECT_FALSE(HostFilename("ibl").CheckSuffix("ibl"));
  HostFilename bare = path;
  bare.ClearSuffix();
  EXPECT_EQ(bare.GetString(), String("/sets/Harbour/maps/sky"));
  HostFilename dotted = "/a.b/c";
  dotted.ClearSuffix();
  EXPECT_EQ(dotted.GetString(), String("/a.b/c"));
}

class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumivane-host-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "b_folder");
    std::ofstream(root_ / "c.txt") << "0123456789";
    std::ofstream(root_ / "a.ibl") << "x";
  }
  void TearDown() override {
    faults::Reset();
    fs::remove_all(root_);
  }
  HostFilename Root() const { return HostFilename::FromNative(root_); }
  fs::path root_;
};

TEST_F(HostFiles, ExistenceTellsFilesFromFolders) {
  EXPECT_TRUE(GeFExist(Root() + HostFilename("c.txt")));
  EXPECT_FALSE(GeFExist(Root() + HostFilename("b_folder")));
  EXPECT_TRUE(GeFExist(Root() + HostFilename("b_folder"), true));
  EXPECT_FALSE(GeFExist(Root() + HostFilename("missing")));
}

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
  browse->Init(Root() + HostFilename("missing"), 0);
  EXPECT_FALSE(browse->GetNext());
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
  EXPECT_EQ(c.GetInt32(4, -1), -1);   // wrong type
  EXPECT_EQ(c.GetInt32(99, -2), -2);  // missing
  HostContainer other;
  other.SetInt32(2, 8);
  other.SetInt32(7, 1);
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
  faults::Arm(faults::Fault::kArrayGrow, 1);
  EXPECT_TRUE(array.Resize(3));
  EXPECT_FALSE(array.Resize(4));
  EXPECT_TRUE(array.Resize(2));  // shrinking needs no memory
  EXPECT_EQ(array.GetCount(), 2);
  faults::Arm(faults::Fault::kMemoryBlock);
  EXPECT_EQ(NewBlock<int>(4), nullptr);
  auto block = NewBlock<int>(4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[3], 0);
  faults::Reset();
}

}  // namespace
