// The host's preference storage: typed containers per plug-in id, stored by replacing or
// merging, kept in a file between runs, a broken file put aside, a refused store.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/faults.h"
#include "host/prefs.h"
#include "prefs_json.h"
#include "temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_files::ReadFile;
using test_files::WriteFile;

constexpr Int32 kPlugin = 1025128;
constexpr Int32 kOtherPlugin = 1000001;
// The size over which a preference file is not read.
constexpr std::uintmax_t kFileLimit = 64u << 20;

// A preference file that the store cannot take: `make` puts it in place and answers the text
// at its start, and the console's line holds `why`.
struct UnreadableCase {
  const char* what;
  std::function<std::string()> make;
  const char* why;
};

// Writes `text` as the preference file and answers it.
std::string Written(const fs::path& file, const std::string& text) {
  WriteFile(file, text);
  return text;
}

// Arrays `levels` deep, one in the other.
std::string Nested(size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// The first `count` bytes of the file `path`.
std::string ReadHead(const fs::path& path, size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

// Stores a value in a child process that the system ends in the middle of writing the new file,
// as a crash ends a store; answers the file that the store left beside the chosen one, or empty.
fs::path CutShortStore(const test_files::TempFolder& dir) {
  const auto entries = [&] {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path());
    return names;
  };
  const std::set<fs::path> before = entries();
  HostContainer data;
  data.SetString(1, String::FromUtf8(std::string(4096, 'x')));
  const pid_t child = ::fork();
  if (child == 0) {
    // A file that may grow no further than 1 KB ends the process that writes past it.
    const rlimit noCore{0, 0};
    const rlimit smallFiles{1024, 1024};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &smallFiles);
    StorePluginPreferences(1, data, PrefsStoreMode::kReplace);
    ::_exit(0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the store was not cut";
  std::set<fs::path> added = entries();
  for (const fs::path& name : before) added.erase(name);
  EXPECT_EQ(added.size(), 1u);
  return added.size() == 1 ? *added.begin() : fs::path();
}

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
  // Digits in a string are no number, whatever escapes come before them.
  const std::string digits(50, '7');
  const String digitTexts[] = {String::FromUtf8(digits), String::FromUtf8("\"" + digits),
                               String::FromUtf8("\\"), String::FromUtf8("-" + digits + "\\"),
                               String::FromUtf8(digits + "e999")};
  for (Int32 i = 0; i < static_cast<Int32>(std::size(digitTexts)); ++i)
    data.SetString(10 + i, digitTexts[i]);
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
  for (Int32 i = 0; i < static_cast<Int32>(std::size(digitTexts)); ++i)
    EXPECT_EQ(stored->GetString(10 + i), digitTexts[i]) << i;
  EXPECT_EQ(stored->GetInt32(-7), 7);
  EXPECT_NE(ReadFile(file_).find("\"format\": \"headless-host preferences\""), std::string::npos);
}

TEST_F(Prefs, TheFileListsPlugInsAndKeysInNumericOrder) {
  ASSERT_TRUE(SetPreferencesFile(file_));
  HostContainer data;
  for (const Int32 key : {100, -7, 20, 3}) data.SetInt32(key, key);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  ASSERT_TRUE(StorePluginPreferences(kOtherPlugin, HostContainer(), PrefsStoreMode::kReplace));
  EXPECT_EQ(ReadFile(file_), R"({
  "format": "headless-host preferences",
  "version": 1,
  "plugins": {
    "1000001": {},
    "1025128": {
      "-7": {
        "int": -7
      },
      "3": {
        "int": 3
      },
      "20": {
        "int": 20
      },
      "100": {
        "int": 100
      }
    }
  }
}
)");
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

// A file that cannot be parsed, or cannot be read at all, reads as no preferences and is kept
// aside: its content is never written over.
TEST_F(Prefs, AnUnreadableFileReadsAsNoneAndIsKeptAsideNeverOverwritten) {
  const std::string head = R"({"format": "headless-host preferences", "version": 1, )";
  const std::string valid = head + R"("plugins": {"1025128": {"1207": {"int": 2}}}})";
  std::vector<UnreadableCase> cases = {
      {"cut short",
       [&] { return Written(file_, head + R"("plugins": {"1025128": {"1207": {"int": 2})"); },
       "no JSON"},
      {"another file", [&] { return Written(file_, R"({"scene": []})"); }, "no preference file"},
      {"a later version",
       [&] { return Written(file_, R"({"format": "headless-host preferences", "version": 2})"); },
       "version"},
      {"no plug-in list", [&] { return Written(file_, head + R"("plugins": []})"); },
       "no plug-in list"},
      {"a bad plug-in id", [&] { return Written(file_, head + R"("plugins": {"x1": {}}})"); },
       "no plug-in id"},
      {"a bad key",
       [&] { return Written(file_, head + R"("plugins": {"1": {"12a": {"int": 1}}}})"); },
       "no key"},
      {"an untyped value", [&] { return Written(file_, head + R"("plugins": {"1": {"12": 5}}})"); },
       "one typed member"},
      {"a wrong type",
       [&] { return Written(file_, head + R"("plugins": {"1": {"12": {"int": "5"}}}})"); },
       "type \"int\""},
      {"a float as a number",
       [&] { return Written(file_, head + R"("plugins": {"1": {"12": {"float": 0.5}}}})"); },
       "float"},
      {"an int as a fraction",
       [&] { return Written(file_, head + R"("plugins": {"1": {"12": {"int": 2.5}}}})"); }, "int"},
      {"an int past 64 bits with an exponent",
       [&] {
         return Written(file_,
                        head + R"("plugins": {"1": {"12": {"int": 18446744073709551616e0}}}})");
       },
       "int"},
      // Nesting this deep overflows the stack of a reader that copies or compares it member by
      // member.
      {"its format nested 100,000 levels",
       [&] {
         return Written(file_,
                        R"({"format": )" + Nested(100000) + R"(, "version": 1, "plugins": {}})");
       },
       "nested deeper than 64 levels"},
      {"its version nested 100,000 levels",
       [&] {
         return Written(file_, R"({"format": "headless-host preferences", "version": )" +
                                   Nested(100000) + R"(, "plugins": {}})");
       },
       "nested deeper than 64 levels"},
      // Root reads a file without read rights: the file over the size limit stands for every
      // file that cannot be read there, and the rights are tried where they hold.
      {"over the size limit",
       [&] {
         WriteFile(file_, valid);
         fs::resize_file(file_, kFileLimit + 1);  // sparse: nothing is written
         return valid;
       },
       "too large"},
  };
  if (::geteuid() != 0) {
    cases.push_back({"without read rights",
                     [&] {
                       WriteFile(file_, valid);
                       fs::permissions(file_, fs::perms::none);
                       return valid;
                     },
                     "Permission denied"});
  }
  WriteFile(dir_ / "prefs.json.unreadable", "an earlier broken file");
  int aside = 2;
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearConsole();
    const std::string text = c.make();
    const auto size = fs::file_size(file_);
    EXPECT_FALSE(SetPreferencesFile(file_));
    EXPECT_EQ(GetPluginPreferences(1), nullptr);
    EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
    EXPECT_FALSE(fs::exists(file_));
    const fs::path keptAs = dir_ / ("prefs.json.unreadable-" + std::to_string(aside++));
    fs::permissions(keptAs, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(fs::file_size(keptAs), size);
    EXPECT_EQ(ReadHead(keptAs, text.size()), text);
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    const std::string said = ConsoleEntries()[0].text.ToUtf8();
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find(keptAs.string()), std::string::npos) << said;
  }
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.unreadable"), "an earlier broken file");

  // The next store starts a new file, which its owner can read and write.
  HostContainer data;
  data.SetInt32(1207, 1);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kMerge));
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::owner_all,
            fs::perms::owner_read | fs::perms::owner_write);
  ForgetPreferences();
  ASSERT_TRUE(SetPreferencesFile(file_));
  EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), 1);
}

// An unknown member is passed over however it is built, up to the depth that the reader goes to;
// a file nested deeper is set aside before its depth is built.
TEST_F(Prefs, AFileNestedPastTheDepthLimitIsSetAside) {
  // `levels` counts the file's own object too.
  const auto fileNested = [&](size_t levels) {
    return Written(file_, R"({"format": "headless-host preferences", "version": 1, "extra": )" +
                              Nested(levels - 1) +
                              R"(, "plugins": {"1025128": {"1207": {"int": 2}}}})");
  };
  fileNested(64);
  EXPECT_TRUE(SetPreferencesFile(file_));
  ASSERT_NE(GetPluginPreferences(kPlugin), nullptr);
  EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), 2);
  EXPECT_TRUE(ConsoleEntries().empty());

  ForgetPreferences();
  const std::string text = fileNested(65);
  EXPECT_FALSE(SetPreferencesFile(file_));
  EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.unreadable"), text);
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  const std::string said = ConsoleEntries()[0].text.ToUtf8();
  EXPECT_NE(said.find("cannot be read: it is nested deeper than 64 levels; it is kept as"),
            std::string::npos)
      << said;
}

// JSON sets no bound on a number; other readers take one past the range of a float for an
// infinity. Where the format passes over a member, such a number in it is passed over too.
TEST_F(Prefs, ANumberPastTheRangeOfAFloatIsReadWhereTheFormatPassesOverIt) {
  const std::string longMantissa = "-1" + std::string(400, '0') + ".5";
  const std::string text = R"({"format": "headless-host preferences", "version": 1, )"
                           R"("x": 1e400, "extra": [-1E+999, 9e308, )" +
                           longMantissa +
                           R"(, {"y": 2.5e9999}, 1e-400],)"
                           R"( "plugins": {"1025128": {"1207": {"int": 2}}}})";
  WriteFile(file_, text);
  EXPECT_TRUE(SetPreferencesFile(file_));
  ASSERT_NE(GetPluginPreferences(kPlugin), nullptr);
  EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), 2);
  EXPECT_TRUE(ConsoleEntries().empty());
  EXPECT_EQ(ReadFile(file_), text) << "the file is read, not put aside";

  // Where the format reads the number, it is as wrong as any other number there; and what is
  // no JSON number stays no JSON.
  const std::string head = R"({"format": "headless-host preferences", "version": )";
  const std::string huge = "1" + std::string(400, '0');  // past a float even without exponent
  const std::pair<std::string, std::string> broken[] = {
      {head + R"(1, "plugins": {"1": {"12": {"int": 1e400}}}})",
       "key 12: no valid value of type \"int\""},
      {head + R"(1e400, "plugins": {}})", "its version is not 1"},
      {head + R"(1, "x": 01e400, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 1e400e, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 1e400-1, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 1.e400, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": )" + huge + R"(e, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": )" + huge + R"(., "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": )" + huge + R"(.5e+, "plugins": {}})", "it is no JSON"},
      // A fraction or exponent straight after a number past the range is no part of it.
      {head + R"(1e400.0, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 1e400e5, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "plugins": {"1": {"12": {"int": 9e999.5, "int": 3}}}})", "it is no JSON"},
      {head + R"(1, "x": 1e400.0, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": -1e400.0, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": )" + huge + R"(.5.5, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 2.5e999.5e-3, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 1e400E+5, "plugins": {}})", "it is no JSON"},
      {head + R"(1, "x": 0.5e400.5, "plugins": {}})", "it is no JSON"},
  };
  // Each file set aside takes the next free name beside the store.
  for (const auto& [text, why] : broken) {
    SCOPED_TRACE(text);
    ForgetPreferences();
    ClearConsole();
    WriteFile(file_, text);
    EXPECT_FALSE(SetPreferencesFile(file_));
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    const std::string said = ConsoleEntries()[0].text.ToUtf8();
    EXPECT_NE(said.find("cannot be read: " + why), std::string::npos) << said;
  }
}

// When the place of the file cannot even be looked at, nothing is known of what is there: no
// store of the run writes to it, and the person is told at the start.
TEST_F(Prefs, AFileThatCannotBeLookedAtRefusesEveryStore) {
  struct Case {
    const char* what;
    std::function<fs::path()> make;
    int error;
  };
  std::vector<Case> cases = {
      {"links in a circle",
       [&] {
         fs::create_symlink("loop-b", dir_ / "loop-a");
         fs::create_symlink("loop-a", dir_ / "loop-b");
         return dir_ / "loop-a";
       },
       ELOOP},
      {"a name longer than a folder holds",
       [&] { return dir_ / std::string(NAME_MAX + 1, 'n') / "prefs.json"; }, ENAMETOOLONG},
      {"a file where a folder should be",
       [&] {
         WriteFile(dir_ / "plain", "");
         return dir_ / "plain" / "prefs.json";
       },
       ENOTDIR},
  };
  // Root looks into every folder: the rights are tried where they hold.
  if (::geteuid() != 0) {
    cases.push_back({"a folder without search rights",
                     [&] {
                       WriteFile(dir_ / "locked" / "prefs.json", "{}");
                       fs::permissions(dir_ / "locked", fs::perms::owner_read);
                       return dir_ / "locked" / "prefs.json";
                     },
                     EACCES});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetPreferences();
    ClearConsole();
    const fs::path file = c.make();
    const std::string unreadable = file.string() + " cannot be read: " + std::strerror(c.error);
    EXPECT_FALSE(SetPreferencesFile(file));
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    std::string said = ConsoleEntries()[0].text.ToUtf8();
    EXPECT_EQ(said, "Preferences: " + unreadable + "; no preferences are stored in this run");

    ClearConsole();
    HostContainer data;
    data.SetInt32(1207, 1);
    EXPECT_FALSE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
    EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    said = ConsoleEntries()[0].text.ToUtf8();
    EXPECT_NE(said.find("not stored: " + unreadable), std::string::npos) << said;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));

  // Only a missing file, or a link to none, is a first run: nothing is said, and a store makes it.
  ForgetPreferences();
  ClearConsole();
  fs::create_symlink("made.json", dir_ / "dangling");
  EXPECT_TRUE(SetPreferencesFile(dir_ / "dangling"));
  EXPECT_TRUE(ConsoleEntries().empty());
  HostContainer data;
  data.SetInt32(1207, 1);
  EXPECT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "made.json"));
}

// What a store would write past the size that a start reads is not written: the next start would
// set the whole file aside.
TEST_F(Prefs, AStoreLargerThanCanBeReadBackIsRefusedAndChangesNothing) {
  ASSERT_TRUE(SetPreferencesFile(file_));
  HostContainer data;
  data.SetString(1, "");
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  const std::string before = ReadFile(file_);
  // The string adds its UTF-8 bytes to the file as they are. Characters of four bytes (U+1F305,
  // a sunrise) keep the test's memory small: the host holds one 32-bit number a character.
  const size_t fits = kFileLimit - before.size();
  // A text of `bytes` bytes in UTF-8.
  const auto textOfBytes = [](size_t bytes) {
    return String(std::u32string(bytes / 4, U'\U0001F305') + std::u32string(bytes % 4, U'x'));
  };

  data.SetString(1, textOfBytes(fits + 1));
  EXPECT_FALSE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  // Compared without printing: on a failure either side may be 64 MB.
  EXPECT_TRUE(ReadFile(file_) == before) << "the file changed";
  EXPECT_TRUE(GetPluginPreferences(kPlugin)->GetString(1, "absent").IsEmpty())
      << "the store changed the container in memory";
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  const std::string said = ConsoleEntries()[0].text.ToUtf8();
  EXPECT_NE(said.find("cannot write " + file_.string() + ": it would be " +
                      std::to_string(kFileLimit + 1) + " bytes, more than the 64 MB"),
            std::string::npos)
      << said;

  data.SetString(1, textOfBytes(fits));
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  EXPECT_EQ(fs::file_size(file_), kFileLimit);
  ForgetPreferences();
  ASSERT_TRUE(SetPreferencesFile(file_));
  ASSERT_NE(GetPluginPreferences(kPlugin), nullptr);
  EXPECT_TRUE(GetPluginPreferences(kPlugin)->GetString(1) == data.GetString(1))
      << "the string read back differs";
}

// What cannot be read and cannot be put aside either stays as it is, and every store is refused
// with the reason, changing nothing in memory.
TEST_F(Prefs, WhatCannotBePutAsideRefusesEveryStore) {
  // Every name that a file could be put aside to is taken.
  const auto takeAsideNames = [&] {
    WriteFile(dir_ / "prefs.json.unreadable", "1");
    for (int n = 2; n <= 999; ++n)
      WriteFile(dir_ / ("prefs.json.unreadable-" + std::to_string(n)), "");
  };
  const UnreadableCase cases[] = {
      {"a folder",
       [&] {
         fs::create_directory(file_);
         return "";
       },
       "not a regular file"},
      {"a FIFO",
       [&] {
         EXPECT_EQ(::mkfifo(file_.c_str(), 0600), 0);
         return "";
       },
       "not a regular file"},
      {"a file too large, its names taken",
       [&] {
         takeAsideNames();
         WriteFile(file_, "{}");
         fs::resize_file(file_, kFileLimit + 1);
         return "{}";
       },
       "every name for it is taken"},
      {"a broken file, its names taken",
       [&] {
         takeAsideNames();
         return Written(file_, "{\"format\"");
       },
       "every name for it is taken"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    ForgetPreferences();
    ClearConsole();
    const std::string text = c.make();
    const fs::file_status before = fs::status(file_);
    const auto size = fs::is_regular_file(before) ? fs::file_size(file_) : 0;

    EXPECT_FALSE(SetPreferencesFile(file_));
    ASSERT_EQ(ConsoleEntries().size(), 1u);
    EXPECT_NE(ConsoleEntries()[0].text.ToUtf8().find(c.why), std::string::npos)
        << ConsoleEntries()[0].text.ToUtf8();
    HostContainer data;
    data.SetInt32(1207, 1);
    for (const PrefsStoreMode mode : {PrefsStoreMode::kReplace, PrefsStoreMode::kMerge}) {
      ClearConsole();
      EXPECT_FALSE(StorePluginPreferences(kPlugin, data, mode));
      ASSERT_EQ(ConsoleEntries().size(), 1u);
      const std::string said = ConsoleEntries()[0].text.ToUtf8();
      EXPECT_NE(said.find("not stored: " + file_.string() + " cannot be read"), std::string::npos)
          << said;
      EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
    EXPECT_EQ(GetPluginPreferences(kPlugin), nullptr);
    EXPECT_EQ(fs::status(file_).type(), before.type());
    if (fs::is_regular_file(before)) {
      EXPECT_EQ(fs::file_size(file_), size);
      EXPECT_EQ(ReadHead(file_, text.size()), text);
    }
  }
}

TEST_F(Prefs, AStoreThroughALinkReplacesWhatItPointsAtAndKeepsTheLink) {
  const fs::path dotfiles = dir_ / "dotfiles";
  const fs::path target = dotfiles / "prefs.json";
  fs::create_directory(dotfiles);
  HostContainer data;
  data.SetInt32(1207, 1);
  ASSERT_TRUE(SetPreferencesFile(target));
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  fs::create_symlink("dotfiles/prefs.json", file_);
  ForgetPreferences();

  ASSERT_TRUE(SetPreferencesFile(file_));
  EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), 1);
  data.SetInt32(1207, 2);
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
  EXPECT_NE(ReadFile(target).find("\"int\": 2"), std::string::npos);
  EXPECT_EQ(dir_.EntryCount(), 2u) << "no new file beside the link";
  EXPECT_EQ(fs::directory_iterator(dotfiles)->path(), target) << "only the file itself";

  // A broken file behind the link is put aside beside itself; the link leads the next store.
  WriteFile(target, "{broken");
  ForgetPreferences();
  EXPECT_FALSE(SetPreferencesFile(file_));
  EXPECT_EQ(ReadFile(dotfiles / "prefs.json.unreadable"), "{broken");
  ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
  EXPECT_NE(ReadFile(target).find("\"int\": 2"), std::string::npos);
}

TEST_F(Prefs, ChoosingTheFileRemovesWhatCutShortStoresLeftButNotAStoreInProgress) {
  ASSERT_TRUE(SetPreferencesFile(file_));
  const fs::path stale = CutShortStore(dir_);
  ASSERT_FALSE(stale.empty());
  const fs::path live = CutShortStore(dir_);  // as if another host were writing it now
  ASSERT_FALSE(live.empty());
  // mkostemp's six letters end the name; what comes before them is a store's alone.
  const std::string name = stale.filename().string();
  const std::string own = name.substr(0, name.size() - 6);
  // A person's files beside the store, some named as a store's new file once was.
  const std::string persons[] = {".prefs.json.backup",    ".prefs.json.notes1",
                                 ".prefs.json.ABC123",    ".prefs.json.toolong7",
                                 ".other.json.ABCDEF",    "prefs.json.XYZ123",
                                 "prefs.json.unreadable", own + "ABC1234",
                                 own + "ab-123",          own.substr(1) + "ABC123"};
  for (const std::string& person : persons) WriteFile(dir_ / person, "kept");
  const int lock = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  ForgetPreferences();
  EXPECT_TRUE(SetPreferencesFile(file_));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  for (const std::string& person : persons) EXPECT_EQ(ReadFile(dir_ / person), "kept") << person;
  ::close(lock);
}

// The new file of a store is named after the store, within the file system's 255 bytes a name.
TEST_F(Prefs, EveryNameTheFileSystemTakesIsStoredAndWhatItsCutShortStoreLeftIsSwept) {
  const std::string names[] = {std::string(1, 'n'), std::string(225, 'n'), std::string(226, 'n'),
                               std::string(248, 'n'), std::string(255, 'n')};
  for (const std::string& name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    const fs::path file = dir_ / name;
    ForgetPreferences();
    ASSERT_TRUE(SetPreferencesFile(file));
    HostContainer data;
    data.SetInt32(1207, static_cast<Int32>(name.size()));
    ASSERT_TRUE(StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace));
    ForgetPreferences();
    ASSERT_TRUE(SetPreferencesFile(file));
    ASSERT_NE(GetPluginPreferences(kPlugin), nullptr);
    EXPECT_EQ(GetPluginPreferences(kPlugin)->GetInt32(1207), static_cast<Int32>(name.size()));
    ASSERT_EQ(dir_.EntryCount(), 1u) << "the store left no other file";
    fs::remove(file);
  }

  const fs::path file = dir_ / std::string(255, 'n');
  ForgetPreferences();
  ASSERT_TRUE(SetPreferencesFile(file));
  const fs::path stale = CutShortStore(dir_);
  ASSERT_FALSE(stale.empty());
  const std::string own = stale.filename().string().substr(0, stale.filename().string().size() - 6);
  const std::string persons[] = {own + "ABC12", "." + std::string(254, 'n')};
  for (const std::string& person : persons) WriteFile(dir_ / person, "kept");
  ForgetPreferences();
  EXPECT_TRUE(SetPreferencesFile(file));
  EXPECT_FALSE(fs::exists(stale));
  for (const std::string& person : persons) EXPECT_EQ(ReadFile(dir_ / person), "kept") << person;
}

TEST_F(Prefs, AnIntegerThatIsNoInt32ReadsAsAbsentWithALineNamingItsKey) {
  struct OutOfRange {
    std::string stored;
    std::string said;  // how the console names it
  };
  std::string thousandDigits = "-";
  for (int i = 0; i < 100; ++i) thousandDigits += "1234567890";
  const OutOfRange outOfRange[] = {
      {"2147483648", "2147483648"},
      {"-2147483649", "-2147483649"},
      {"18446744073709551615", "18446744073709551615"},
      {"9223372036854775808", "9223372036854775808"},
      {"-9223372036854775808", "-9223372036854775808"},
      // Past 64 bits, where the parser takes an integer for a float.
      {"18446744073709551616", "18446744073709551616"},
      {"-9223372036854775809", "-9223372036854775809"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      // Past what a float holds, and too long to be shown whole.
      {thousandDigits, "-1234567890123456789012345678901234567890... (1000 digits)"},
      // After one that was cut, one that was not is named whole.
      {"36893488147419103232", "36893488147419103232"},
  };
  std::string values = R"("10": {"int": 2147483647}, "11": {"int": -2147483648})";
  for (int i = 0; i < static_cast<int>(std::size(outOfRange)); ++i) {
    values += ", \"" + std::to_string(20 + i) + "\": {\"int\": " + outOfRange[i].stored + "}";
  }
  const std::string text = R"({"format": "headless-host preferences", "version": 1, )"
                           R"("plugins": {"1025128": {)" +
                           values + "}}}";
  WriteFile(file_, text);
  EXPECT_TRUE(SetPreferencesFile(file_));
  const HostContainer* stored = GetPluginPreferences(kPlugin);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetInt32(10), std::numeric_limits<Int32>::max());
  EXPECT_EQ(stored->GetInt32(11), std::numeric_limits<Int32>::min());
  EXPECT_EQ(stored->Entries().size(), 2u);
  ASSERT_EQ(ConsoleEntries().size(), std::size(outOfRange));
  for (int i = 0; i < static_cast<int>(std::size(outOfRange)); ++i) {
    const std::string said = ConsoleEntries()[i].text.ToUtf8();
    EXPECT_EQ(said, "Preferences: key " + std::to_string(20 + i) + " of plug-in 1025128 holds " +
                        outOfRange[i].said + ", which is no Int32; it reads as absent");
  }
  EXPECT_EQ(ReadFile(file_), text) << "the file is read, not put aside";
}

// Numbers that the parser cannot hold as the file writes them: each is read as its own value,
// wherever the next one stands.
TEST(PrefsJson, EachNumberIsReadAsItsOwnValue) {
  using Json = nlohmann::json;
  const double inf = std::numeric_limits<double>::infinity();
  const auto named = [](const std::string& text) {
    return Json::binary(Json::binary_t::container_type(text.begin(), text.end()));
  };
  const auto digits = [](char first, size_t count) { return first + std::string(count - 1, '0'); };
  const std::string kept40 = digits('1', 40);
  const std::pair<std::string, Json> cases[] = {
      {"[5,1e400]", Json::array({5, inf})},
      {"[1e400,5]", Json::array({inf, 5})},
      {"[1e400,-1e400]", Json::array({inf, -inf})},
      {"[-0.5e400,0]", Json::array({-inf, 0})},
      {"[1e400,[2e400],{\"a\":3e400,\"b\":4}]",
       Json::array({inf, Json::array({inf}), Json::object({{"a", inf}, {"b", 4}})})},
      {"[" + digits('1', 45) + "," + digits('2', 60) + "]",
       Json::array(
           {named(kept40 + "... (45 digits)"), named("2" + kept40.substr(1) + "... (60 digits)")})},
      {"[" + digits('1', 45) + ",5]", Json::array({named(kept40 + "... (45 digits)"), 5})},
      {"[1e400," + digits('1', 30) + "]", Json::array({inf, named(digits('1', 30))})},
      {"[" + digits('1', 45) + ",1e400,-" + digits('1', 41) + "]",
       Json::array(
           {named(kept40 + "... (45 digits)"), inf, named("-" + kept40 + "... (41 digits)")})},
      {"[\"1e400\",\"" + digits('1', 45) + "\",2.5]", Json::array({"1e400", digits('1', 45), 2.5})},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    Json root;
    std::string why;
    ASSERT_TRUE(internal::ReadPrefsJson(text, root, why)) << why;
    EXPECT_EQ(root, expected);
  }
}

}  // namespace
}  // namespace host
