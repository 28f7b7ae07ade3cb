// The program's own errors and odd files: a standard output that takes nothing, folders that
// cannot be listed, a set folder given relative to the working folder, and FIFOs that carry a
// description file's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_host.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::kDemoCollection;
using e2e::RunHost;
using e2e::RunOptions;
using Args = std::vector<std::string>;

class Program : public ::testing::Test {
 protected:
  // Open to every user, for the runs as an unprivileged one.
  void SetUp() override { fs::permissions(root_.path(), fs::perms::all); }

  /// A set folder holding a description file named `name`.
  fs::path MakeSet(const std::string& folder, const std::string& setName) const {
    const fs::path set = root_ / folder;
    test_files::WriteFile(set / "set.ibl", "[Header]\nName = \"" + setName + "\"\n");
    return set;
  }

  test_files::TempFolder root_{"lumivane-e2e-program"};
};

TEST_F(Program, AFullStandardOutputIsAnErrorWithItsReason) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const fs::path card = kDemoCollection / "Studio_Cards" / "cards" / "softbox.c4d";
  const Args commands[] = {
      {"read", (kDemoCollection / "Harbour_Dawn").string()},
      {"apply", (kDemoCollection / "Harbour_Dawn").string(), "--json"},
      {"clear", "--scene", card.string()},
      {"scan", kDemoCollection.string()},
      {"read", "--help"},
  };
  RunOptions toFull;
  toFull.stdoutFile = "/dev/full";
  for (const Args& args : commands) {
    const auto run = RunHost(args, toFull);
    EXPECT_EQ(run.status, 1) << args[0] << ": " << run.err;
    EXPECT_NE(run.err.find("headless-host: cannot write to standard output: No space left on "
                           "device\n"),
              std::string::npos)
        << args[0] << ": " << run.err;
  }
}

// Permissions stop only an unprivileged user: as root, the program runs as "nobody".
TEST_F(Program, FoldersThatCannotBeListedSayWhy) {
  const fs::path locked = MakeSet("Locked", "Locked");
  fs::permissions(locked, fs::perms::none);
  struct Case {
    Args args;
    std::string message;
  };
  const Case cases[] = {
      {{"read", locked.string()}, "cannot list set folder " + locked.string()},
      {{"apply", locked.string()}, "cannot list set folder " + locked.string()},
      {{"scan", locked.string()}, "cannot list collection folder " + locked.string()},
      {{"scan", MakeSet("Open", "Open").string(), locked.string()},
       "cannot list collection folder " + locked.string()},
  };
  RunOptions asUser;
  asUser.unprivileged = true;
  for (const Case& c : cases) {
    const auto run = RunHost(c.args, asUser);
    if (run.status == e2e::kCannotDropRights) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(run.status, 1) << c.args[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message + ": Permission denied\n"), std::string::npos)
        << c.args[0] << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// The set's paths in a scene are the same wherever the program ran.
TEST_F(Program, ARelativeSetFolderGivesAbsolutePaths) {
  RunOptions inDemo;
  inDemo.workingFolder = kDemoCollection.string();
  const std::string out = (root_ / "scene.c4d").string();
  const auto run = RunHost({"apply", "./Glacier_Lights", "--json", "--out", out}, inDemo);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto scene = nlohmann::json::parse(run.out);
  const std::string expected = (kDemoCollection / "Glacier_Lights").string() + "/";
  size_t paths = 0;
  for (const auto& material : scene["materials"]) {
    for (const auto& shader : material["shaders"]) {
      const std::string path = shader["entries"].value("1000", "");
      if (path.empty()) continue;
      ++paths;
      EXPECT_EQ(path.rfind(expected, 0), 0u) << path;
    }
  }
  EXPECT_EQ(paths, 3u);  // background, environment and reflection
  const auto saved = RunHost({"clear", "--scene", out, "--json"});
  ASSERT_EQ(saved.status, 0) << saved.err;

  const auto read = RunHost({"read", "Glacier_Lights"}, inDemo);
  EXPECT_NE(read.out.find("folder: " + (kDemoCollection / "Glacier_Lights").string() + "\n"),
            std::string::npos)
      << read.out;
}

// A FIFO that carries a description file's name is a file that cannot be opened: the command
// goes on at once instead of waiting for a writer that never comes.
TEST_F(Program, AFifoNamedLikeADescriptionFileHangsNothing) {
  const fs::path collection = root_ / "Collection";
  MakeSet("Collection/Good", "Good Set");
  const fs::path piped = collection / "Piped";
  fs::create_directories(piped);
  ASSERT_EQ(::mkfifo((piped / "set.ibl").c_str(), 0600), 0);

  RunOptions bounded;
  bounded.timeout = std::chrono::seconds(20);
  for (const char* command : {"read", "apply"}) {
    const auto run = RunHost({command, piped.string()}, bounded);
    EXPECT_FALSE(run.timedOut) << command;
    EXPECT_EQ(run.status, 1) << command << ": " << run.err;
    EXPECT_NE(run.err.find(piped.string()), std::string::npos) << command << ": " << run.err;
  }
  const auto scan = RunHost({"scan", collection.string()}, bounded);
  EXPECT_FALSE(scan.timedOut);
  EXPECT_EQ(scan.status, 0) << scan.err;
  EXPECT_NE(scan.out.find("Good Set"), std::string::npos) << scan.out;
}

}  // namespace
