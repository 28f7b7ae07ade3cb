// headless-host read: one set's record, as lines or as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "run_host.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunHost;
using nlohmann::json;

// The source folder given at build time; the conformance sets are looked for one level above it.
const fs::path kSource = LUMIVANE_SOURCE_DIR;
const fs::path kDemoSet = e2e::kDemoCollection / "Harbour_Dawn";

// The text form prints one "field: value" line per field, with a light's fields under an indexed
// prefix such as lights[0]; a set without lightsmiths still prints its count of 0.
TEST(ReadCommand, PrintsEveryFieldOfTheDemoSet) {
  const auto run = RunHost({"read", kDemoSet.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("name: Harbour Dawn\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("iblFile: Harbour_Dawn.ibl\n"), std::string::npos);
  EXPECT_NE(run.out.find("lights[0].lightname: Harbour lamp\n"), std::string::npos);
  EXPECT_NE(run.out.find("lightsmithCount: 0\n"), std::string::npos);
}

TEST(ReadCommand, JsonKeysAreTheFieldNames) {
  const auto run = RunHost({"read", kDemoSet.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Parsed keeping the order in which the program wrote the keys.
  const auto record = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(record["name"], "Harbour Dawn");
  EXPECT_EQ(record["iblFile"], "Harbour_Dawn.ibl");
  EXPECT_EQ(record["north"], 0.25);
  EXPECT_EQ(record["hasSun"], true);
  // Colours are read as "r,g,b" from 0 to 255 and scaled to 0 to 1, so 217 comes out as 217/255,
  // about 0.851.
  EXPECT_EQ(record["suncolor"], nlohmann::ordered_json::array({1.0, 217 / 255.0, 158 / 255.0}));
  ASSERT_EQ(record["lightCount"], 1);
  EXPECT_EQ(record["lights"][0]["lightname"], "Harbour lamp");
  EXPECT_EQ(record["lights"][0]["lightmulti"], 0.4);
  // A set without lightsmith sections still has the key, holding an empty array.
  EXPECT_EQ(record["lightsmiths"], nlohmann::ordered_json::array());
  const char* keys[] = {
      "folder",     "iblFile",   "icofile",  "previewfile", "name",   "author",
      "location",   "comment",   "geolat",   "geolong",     "link",   "date",
      "time",       "height",    "north",    "bgfile",      "bgmap",  "bgu",
      "bgv",        "bgheight",  "evfile",   "evmap",       "evu",    "evv",
      "evheight",   "evmulti",   "evgamma",  "reffile",     "refmap", "refu",
      "refv",       "refheight", "refmulti", "refgamma",    "hasSun", "suncolor",
      "sunmulti",   "sunu",      "sunv",     "lightCount",  "lights", "lightsmithCount",
      "lightsmiths"};
  std::vector<std::string> order;
  for (const auto& item : record.items()) order.push_back(item.key());
  // The list must match exactly, so a key that is missing, added or moved makes this fail.
  EXPECT_EQ(order, std::vector<std::string>(std::begin(keys), std::end(keys)));
}

TEST(ReadCommand, SunFromLightSwitch) {
  const test_files::TempFolder folder("lumivane-e2e-read");
  // The file has no header section and a single light, written "Sun", which is taken for the sun
  // unless the switch is off.
  test_files::WriteFile(folder / "a.ibl", "name=Sunny\n[Light1]\nlightname=Sun\nlightmulti=3\n");
  const json on = json::parse(RunHost({"read", folder.path().string(), "--json"}).out);
  EXPECT_EQ(on["hasSun"], true);
  EXPECT_EQ(on["sunmulti"], 3.0);
  // Once promoted, the light leaves the light list, so the count drops from 1 to 0 and its
  // multiplier of 3 becomes the sun's.
  EXPECT_EQ(on["lightCount"], 0);
  const json off = json::parse(
      RunHost({"read", folder.path().string(), "--json", "--sun-from-light", "off"}).out);
  EXPECT_EQ(off["hasSun"], false);
  EXPECT_EQ(off["lightCount"], 1);
}

// A set folder named with a Latin-1 byte reads, and shows its name with the byte as \xE9.
TEST(ReadCommand, AFolderNamedInLatin1Reads) {
  const test_files::TempFolder collection("lumivane-e2e-latin1");
  const fs::path folder = collection / "Caf\xe9";
  test_files::WriteFile(folder / "caf\xe9.ibl", "name=Caf\xe9\n");
  const auto run = RunHost({"read", folder.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json record = json::parse(run.out);
  // Paths keep the raw byte, shown as the four characters \xE9, while the name read from inside
  // the file comes out decoded as U+00E9.
  EXPECT_EQ(record["folder"], collection.path().string() + "/Caf\\xE9");
  EXPECT_EQ(record["iblFile"], "caf\\xE9.ibl");
  EXPECT_EQ(record["name"], "Caf\u00E9");
}

TEST(ReadCommand, RealSetsReadAsJson) {
  const fs::path root = kSource / ".." / "shared" / "conformance" / "real-sets";
  // Skipped where the collection is absent; where it is present, every set in it must read, carry
  // a name and have a sun.
  if (!fs::exists(root)) GTEST_SKIP() << "no conformance collection beside the project";
  for (const auto& entry : fs::directory_iterator(root)) {
    const auto run = RunHost({"read", entry.path().string(), "--json"});
    ASSERT_EQ(run.status, 0) << entry.path() << run.err;
    const json record = json::parse(run.out);
    EXPECT_FALSE(record["name"].get<std::string>().empty()) << entry.path();
    EXPECT_EQ(record["hasSun"], true) << entry.path();
  }
}

TEST(ReadCommand, NothingReadAndWrongArguments) {
  const test_files::TempFolder temp("lumivane-e2e-bad");
  const fs::path& folder = temp.path();
  // A folder holding only a sub-folder has no description file, and reading it fails with status
  // 1.
  fs::create_directories(folder / "sub");
  auto run = RunHost({"read", folder.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no description file"), std::string::npos) << run.err;
  // An empty file is found but gives nothing to parse, which has its own message apart from having
  // no file at all.
  test_files::WriteFile(folder / "empty.ibl", "");
  run = RunHost({"read", folder.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("empty description file"), std::string::npos) << run.err;
  fs::remove(folder / "empty.ibl");
  fs::create_directories(folder / "dir.ibl");  // a folder taken as the description file
  run = RunHost({"read", folder.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
  // A set folder that does not exist also ends with status 1.
  EXPECT_EQ(RunHost({"read", (folder / "missing").string()}).status, 1);

  // Usage errors end with status 2: no command, no folder, a switch value such as "maybe", an
  // unknown option or an unknown command.
  EXPECT_EQ(RunHost({}).status, 2);
  EXPECT_EQ(RunHost({"read"}).status, 2);
  EXPECT_EQ(RunHost({"read", kDemoSet.string(), "--sun-from-light", "maybe"}).status, 2);
  EXPECT_EQ(RunHost({"read", kDemoSet.string(), "--bogus"}).status, 2);
  run = RunHost({"frobnicate"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("Usage"), std::string::npos);
}

}  // namespace
