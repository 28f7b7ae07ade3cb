// headless-host scan: the manager window's lists for collection folders, filtered or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "run_host.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::kDemoCollection;
using e2e::RunHost;
using Json = nlohmann::ordered_json;

// The sub-folders of `collection` that hold a description file, in name order.
std::vector<std::string> SetFolders(const fs::path& collection) {
  std::vector<std::string> sets;
  // Only the direct sub-folders of the collection count, and a folder qualifies by holding at
  // least one file whose extension is ".ibl"; loose files at the top are skipped by the check
  // below.
  for (const auto& entry : fs::directory_iterator(collection)) {
    if (!entry.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(entry.path())) {
      if (file.path().extension() == ".ibl") {
        sets.push_back(entry.path().filename().string());
        // The break stops at the first description file, so a folder holding two .ibl files is
        // still listed once, as one row.
        break;
      }
    }
  }
  // directory_iterator yields entries in no set order, so the names are sorted to line up index by
  // index with the host's rows; std::string compares byte by byte, which is the order the odd-name
  // test below relies on.
  std::sort(sets.begin(), sets.end());
  return sets;
}

// Thirty sets, numbered 0 to 29; every third name (0, 3, ..., 27) ends in " harbour", ten in all,
// and each comment is "even" or "odd" by the number.
class GeneratedCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 30; ++i) {
      // Zero-padding keeps name order equal to number order: 7 gives "set07" and 12 gives "set12",
      // so "set07" sorts before "set12" and row i is set i.
      const std::string folder = "set" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      test_files::WriteFile(root / folder / "set.ibl",
                            "[Header]\nName = \"Set " + std::to_string(i) +
                                (i % 3 == 0 ? " harbour" : "") + "\"\nComment = \"" +
                                (i % 2 == 0 ? "even" : "odd") + "\"\n");
    }
  }
  // Members are built before SetUp runs, so the folder exists when SetUp writes the sets into it.
  const test_files::TempFolder root{"lumivane-e2e-scan"};
};

TEST(ScanCommand, ListsTheBundledExampleCollection) {
  const auto run = RunHost({"scan", kDemoCollection.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  const std::vector<std::string> sets = SetFolders(kDemoCollection);
  ASSERT_EQ(report["rows"].size(), sets.size());
  ASSERT_EQ(report["thumbnails"].size(), sets.size());
  for (size_t i = 0; i < sets.size(); ++i) {
    const Json& row = report["rows"][i];
    EXPECT_EQ(row["row"], i);
    EXPECT_FALSE(row["name"].get<std::string>().empty());
    EXPECT_EQ(fs::path(row["folder"].get<std::string>()).filename(), sets[i]);
    EXPECT_EQ(fs::path(row["iblFile"].get<std::string>()).extension(), ".ibl");
    // Thumbnail ids start at 5000 and go up by one per row: row 3 of the report has id 5003.
    EXPECT_EQ(report["thumbnails"][i]["id"], 5000 + i);
    EXPECT_EQ(report["thumbnails"][i]["tooltip"], row["name"]);
  }
  EXPECT_EQ(report["status"], std::to_string(sets.size()) + " preset(s) loaded");
  ASSERT_EQ(report["collections"].size(), 1u);
  EXPECT_EQ(report["collections"][0]["name"], "Demo Collection");
  EXPECT_EQ(report["console"], Json::array());
  EXPECT_EQ(report["messages"], Json::array());
}

TEST_F(GeneratedCollection, FiltersByNameOrCommentAndReportsNoMatch) {
  // The filter is given in capitals while the names hold "harbour", so a match here shows that
  // case is ignored; --by-name restricts the search to names.
  auto run = RunHost({"scan", root.path().string(), "--filter", "HARBOUR", "--by-name", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  Json report = Json::parse(run.out);
  ASSERT_EQ(report["rows"].size(), 10u);
  // Row 0 is set00 ("Set 0 harbour"), so the second match, row 1, is set03.
  EXPECT_EQ(report["rows"][1]["name"], "Set 3 harbour");
  EXPECT_EQ(report["status"], "10 preset(s) loaded (*** note: filter is ON ***)");
  EXPECT_EQ(report["filterOn"], true);

  // With --match-all every comma-separated word must match the same field.
  run =
      RunHost({"scan", root.path().string(), "--filter", "odd, harbour", "--match-all", "--json"});
  ASSERT_EQ(run.status, 1) << run.out;  // no comment holds a name: nothing matches
  // Even with exit status 1 the report is printed: no filter is left on, so all thirty rows are
  // listed, and the message names the collection by its folder name.
  report = Json::parse(run.out);
  EXPECT_EQ(report["rows"].size(), 30u);
  const std::string name = root.path().filename().string();
  EXPECT_EQ(report["messages"],
            Json::array({"No presets matching the filter string were found in the collection " +
                         name + "."}));
  EXPECT_EQ(report["status"], "30 preset(s) loaded");
}

TEST_F(GeneratedCollection, AllCollectionsAndTextOutput) {
  const auto run = RunHost({"scan", root.path().string(), kDemoCollection.string(), "--all"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Rows of all the listed collections are counted together in one status line.
  const size_t total = 30 + SetFolders(kDemoCollection).size();
  EXPECT_NE(run.out.find("Status: " + std::to_string(total) + " preset(s) loaded\n"),
            std::string::npos)
      << run.out;
  // The first collection given lists first, so its row 0 opens the text output.
  EXPECT_NE(run.out.find("  0  Set 0 harbour  ("), std::string::npos) << run.out;
  // Row numbers run on across collections: the generated collection fills rows 0 to 29, so row 30
  // is the first demo set.
  EXPECT_NE(run.out.find("  30  "), std::string::npos) << run.out;
}

// Set folders named with Latin-1 or stray bytes are all listed, shown with their odd bytes as
// \xHH, and read.
TEST_F(GeneratedCollection, OddFolderNamesAreListedAndRead) {
  for (const char* odd : {"Caf\xe9", "\xff\xfe"}) {
    test_files::WriteFile(root / odd / "set.ibl",
                          "Name = \"Odd " + std::string(1, odd[0]) + "\"\n");
  }
  const auto run = RunHost({"scan", root.path().string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(run.out);
  ASSERT_EQ(report["rows"].size(), 32u);
  // Byte order puts 'C' before the "set" folders and 0xFF after them, so of the 32 rows "Caf\xE9"
  // is row 0 and "\xFF\xFE" is row 31; bytes that are not UTF-8 are shown as \xHH.
  EXPECT_EQ(report["rows"][0]["folder"], root.path().string() + "/Caf\\xE9");
  EXPECT_EQ(report["rows"][0]["name"], "Odd C");
  EXPECT_EQ(report["rows"][31]["folder"], root.path().string() + "/\\xFF\\xFE");
  // Each name is "Odd " plus the folder's first byte; for the byte 0xFF the expected name holds
  // U+00FF, so the description file is read as Latin-1 there.
  EXPECT_EQ(report["rows"][31]["name"], "Odd \u00FF");
}

TEST(ScanCommand, AMissingFolderIsAnError) {
  const auto run = RunHost({"scan", "/no/such/collection"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "headless-host: no such collection folder: /no/such/collection\n");
  // /tmp exists, so status 2 comes from the arguments: --by-name is given with no --filter, and
  // that status differs from the 1 of a missing folder.
  EXPECT_EQ(RunHost({"scan", "/tmp", "--by-name"}).status, 2);
}

}  // namespace
