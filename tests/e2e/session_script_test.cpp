// headless-host session: the numbers of a script are checked for their range with the rest of
// the script, before any line runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_host.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class SessionScript : public ::testing::Test {
 protected:
  /// Plays `lines` after a first line that names a preferences store in a folder of its own,
  /// which the start makes: whether that folder exists tells whether anything ran.
  e2e::Run Play(const std::string& lines) {
    fs::remove_all(StoreFolder());
    const fs::path script = folder_ / "test.session";
    test_files::WriteFile(script,
                          "prefs '" + (StoreFolder() / "prefs.json").string() + "'\n" + lines);
    return e2e::RunHost({"session", script.string()});
  }
  fs::path StoreFolder() const { return folder_ / "store"; }

 private:
  test_files::TempFolder folder_{"lumivane-session-script"};
};

TEST_F(SessionScript, ANumberOutOfItsRangeStopsTheScriptBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      // The thumbnail's gadget id is the first thumbnail's plus N, which must stay an Int32.
      {"thumb 2147483647", "thumb takes one thumbnail number from 0 to 2147478647"},
      {"thumb 2147478648", "thumb takes one thumbnail number from 0 to 2147478647"},
      {"thumb -1", "thumb takes one thumbnail number from 0 to 2147478647, not \"-1\""},
      {"row -1", "row takes one row number from 0 to 2147483647, not \"-1\""},
      {"row 2147483648", "row takes one row number from 0 to 2147483647, not \"2147483648\""},
      {"row 99999999999999999999999", "row takes one row number from 0 to 2147483647"},
      {"menu 2147483648", "menu takes an id from -2147483648 to 2147483647, not \"2147483648\""},
      {"press -2147483649", "press takes an id from -2147483648 to 2147483647"},
      {"set 4294967296 on", "set takes an id from -2147483648 to 2147483647"},
      {"modal 4294967306=Name press 1", "modal takes an id from -2147483648 to 2147483647"},
      {"modal 10089=Name press 2147483648", "modal takes an id from -2147483648 to 2147483647"},
      {"fault file-open -1", "fault takes SKIP from 0 to 2147483647, not \"-1\""},
      {"fault file-open 0 -1", "fault takes COUNT from 0 to 2147483647, not \"-1\""},
      {"fault file-open 2147483648", "fault takes SKIP from 0 to 2147483647"},
      {"fault element 0 1 2147483648",
       "fault takes QUALIFIER from -2147483648 to 2147483647, not \"2147483648\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const e2e::Run run = Play(std::string("start\nrun\nprint window --json\n") + c.line + "\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(std::string(":5: ") + c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(StoreFolder()));
  }
}

// The last number of each range is taken, and reaches the host as it was written.
TEST_F(SessionScript, TheEdgesOfTheRangesAreTaken) {
  struct Case {
    const char* line;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"thumb 2147478647", 1, ":5: there is no gadget 2147483647"},
      {"row 2147483647", 1, ":5: the list has no row 2147483647"},
      {"menu -2147483648", 1, ":5: the menu has no entry -2147483648"},
      {"fault element 2147483647 2147483647 -2147483648\nclose", 0, ""},
      {"fault file-open 0 0\nclose", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const e2e::Run run = Play(std::string("start\nrun\nprint window\n") + c.line + "\n");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_NE(run.out, "");
  }
}

}  // namespace
