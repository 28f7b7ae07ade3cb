// The host's preference storage: typed containers per plug-in id, stored by replacing or
// merging, kept in a file between runs, a broken file put aside, a refused store.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "host/console.h"
#include "host/faults.h"
#include "host/prefs.h"
#include "temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_files::ReadFile;
using test_files::WriteFile;

constexpr Int32 kPlugin = 1025128;
constexpr Int32 kOtherPlugin = 1000001;

class Prefs : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetPreferences();
    faults::Reset();
    ClearConsole();
  }
  void TearDown() override {
    ForgetPreferences();
    faults::Reset();
  }

  test_files::TempFolder dir_{"lumivane-prefs"};
  const fs::path file_ = dir_ / "prefs.json";
};

TEST_F(Prefs, AStoreReplacesOrMergesThePluginsContainer) {
  EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
  HostContainer first;
  first.SetInt32(1207, 2);
  first.SetBool(1210, true);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, first, PrefsStoreMode::kReplace));
  HostContainer other;
  other.SetString(1, "other");
  ASSERT_TRUE(StorePluginPreferences(kOtherPlugin, other, PrefsStoreMode::kReplace));

  HostContainer merged;
  merged.SetInt32(1207, 3);
  merged.SetFilename(1205, HostFilename("/opt/editor"));
  ASSERT_TRUE(StorePluginPreferences(kPlugin, merged, PrefsStoreMode::kMerge));
  const HostContainer* stored = GetPluginPreferences(kPlugin);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetInt32(1207), 3);
  EXPECT_TRUE(stored->GetBool(1210)) << "a merge keeps the keys it does not name";
  EXPECT_EQ(stored->GetFilename(1205), HostFilename("/opt/editor"));

  HostContainer replaced;
  replaced.SetInt32(1207, 0);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, replaced, PrefsStoreMode::kReplace));
  stored = GetPluginPreferences(kPlugin);
  EXPECT_EQ(stored->Entries().size(), 1u) << "a replace keeps only what it stored";
  EXPECT_EQ(GetPluginPreferences(kOtherPlugin)->GetString(1), String("other"));
}

TEST_F(Prefs, EveryTypedValueComesBackExactlyAfterARestart) {
  ASSERT_TRUE(SetPreferencesFile(file_));
  const Float floats[] = {0.1,
                          -0.0,
                          1.0 / 3.0,
                          std::numeric_limits<Float>::max(),
                          std::numeric_limits<Float>::denorm_min(),
                          std::numeric_limits<Float>::infinity(),
                          -std::numeric_limits<Float>::infinity(),
                          std::numeric_limits<Float>::quiet_NaN()};
  HostContainer data;
  for (Int32 i = 0; i < static_cast<Int32>(std::size(floats)); ++i)
    data.SetFloat(100 + i, floats[i]);
  data.SetBool(1, true);
  data.SetInt32(2, std::numeric_limits<Int32>::min());
  data.SetString(3, "Straße \"quoted\" ; $(x)\nsecond line");
  data.SetFilename(4, HostFilename("/sets/with space/ünïcode"));
  data.SetVector(5, Vector{0.1, -2.5, 1e300});
  data.SetInt32(-7, 7);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));

  ForgetPreferences();  // the program ends; the next run reads the file
  ASSERT_TRUE(SetPreferencesFile(file_));
  const HostContainer* stored = GetPluginPreferences(kPlugin);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Entries().size(), data.Entries().size());
  for (Int32 i = 0; i < static_cast<Int32>(std::size(floats)); ++i) {
    const Float back = stored->GetFloat(100 + i, 42.0);
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(floats[i]))
          << floats[i];
    }
  }
  EXPECT_TRUE(stored->GetBool(1));
  EXPECT_EQ(stored->GetInt32(2), std::numeric_limits<Int32>::min());
  EXPECT_EQ(stored->GetString(3), data.GetString(3));
  EXPECT_EQ(stored->GetFilename(4), data.GetFilename(4));
  EXPECT_EQ(stored->GetVector(5), data.GetVector(5));
  EXPECT_EQ(stored->GetInt32(-7), 7);
  EXPECT_NE(ReadFile(file_).find("\"format\": \"headless-host preferences\""), std::string::npos);
}

TEST_F(Prefs, AMissingFileReadsAsNoPreferences) {
  EXPECT_TRUE(SetPreferencesFile(file_));
  EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
  EXPECT_FALSE(fs::exists(file_)) << "reading writes nothing";
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(Prefs, ARefusedStoreChangesNothingInMemoryOrOnDisk) {
  ASSERT_TRUE(SetPreferencesFile(file_));
  HostContainer data;
  data.SetInt32(1207, 1);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  const std::string before = ReadFile(file_);

  faults::Arm(faults::Fault::kPrefsStore);
  HostContainer changed;
  changed.SetInt32(1207, 5);
  EXPECT_FALSE(StorePluginPreferences(kPlugin, changed, PrefsStoreMode::kMerge));
  EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), 1);
  EXPECT_EQ(ReadFile(file_), before);
  EXPECT_TRUE(StorePluginPreferences(kPlugin, changed, PrefsStoreMode::kMerge))
      << "the fault refuses one store";
}

TEST_F(Prefs, AStoreWhoseFileCannotBeWrittenAnswersFalseAndChangesNothing) {
  ASSERT_TRUE(SetPreferencesFile(dir_ / "missing folder" / "prefs.json"));
  HostContainer data;
  data.SetInt32(1207, 1);
  EXPECT_FALSE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].kind, ConsoleEntry::Kind::kHostError);
  EXPECT_NE(ConsoleEntries()[0].text.ToUtf8().find("cannot write"), std::string::npos);
}

TEST_F(Prefs, AnUnreadableFileReadsAsNoneAndIsKeptAsideNeverOverwritten) {
  struct Case {
    const char* what;
    std::string text;
    const char* why;
  };
  const std::string head = R"({"format": "headless-host preferences", "version": 1, )";
  const Case cases[] = {
      {"cut short", head + R"("plugins": {"1025128": {"1207": {"int": 2})", "no JSON"},
      {"another file", R"({"scene": []})", "no preference file"},
      {"a later version", R"({"format": "headless-host preferences", "version": 2})", "version"},
      {"no plug-in list", head + R"("plugins": []})", "no plug-in list"},
      {"a bad plug-in id", head + R"("plugins": {"x1": {}}})", "no plug-in id"},
      {"a bad key", head + R"("plugins": {"1": {"12a": {"int": 1}}}})", "no key"},
      {"an untyped value", head + R"("plugins": {"1": {"12": 5}}})", "one typed member"},
      {"a wrong type", head + R"("plugins": {"1": {"12": {"int": "5"}}}})", "type \"int\""},
      {"a float as a number", head + R"("plugins": {"1": {"12": {"float": 0.5}}}})", "float"},
      {"an Int32 out of range", head + R"("plugins": {"1": {"12": {"int": 2147483648}}}})", "int"},
  };
  WriteFile(dir_ / "prefs.json.unreadable", "an earlier broken file");
  int aside = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearConsole();
    WriteFile(file_, c.text);
    EXPECT_FALSE(SetPreferencesFile(file_));
    EXPECT_EQ(GetPluginPreferences(1), nullptr);
    EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
    EXPECT_FALSE(fs::exists(file_));
    const fs::path keptAs = dir_ / ("prefs.json.unreadable-" + std::to_string(aside++));
    EXPECT_EQ(ReadFile(keptAs), c.text);
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    const std::string said = ConsoleEntries()[0].text.ToUtf8();
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find(keptAs.string()), std::string::npos) << said;
  }
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.unreadable"), "an earlier broken file");

  // The next store starts a new file.
  HostContainer data;
  data.SetInt32(1207, 1);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kMerge));
  ForgetPreferences();
  ASSERT_TRUE(SetPreferencesFile(file_));
  EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), 1);
}

TEST_F(Prefs, AFolderInThePlaceOfTheFileIsReportedAndLeftAlone) {
  fs::create_directory(file_);
  EXPECT_FALSE(SetPreferencesFile(file_));
  EXPECT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_TRUE(fs::is_directory(file_));
  HostContainer data;
  data.SetInt32(1207, 1);
  EXPECT_FALSE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  EXPECT_TRUE(fs::is_directory(file_));
}

}  // namespace
}  // namespace host
