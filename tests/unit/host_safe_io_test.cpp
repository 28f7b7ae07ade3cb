// The host's file rules: it reads only regular files and writes files for good as a whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <utility>

#include "safe_io.h"
#include "temp_folder.h"

namespace {

using namespace host::internal;
namespace fs = std::filesystem;
using test_files::ReadFile;
using test_files::WriteFile;

class SafeIo : public ::testing::Test {
 protected:
  test_files::TempFolder dir_{"lumivane-safe-io"};
};

TEST_F(SafeIo, ReadsOnlyRegularFilesAndNeverWaitsOnAFifo) {
  WriteFile(dir_ / "set.ibl", "Name = A\n");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.ibl").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.ibl");

  EXPECT_TRUE(IsRegularFile(dir_ / "set.ibl"));
  std::string bytes, error;
  EXPECT_TRUE(ReadRegularFile(dir_ / "set.ibl", bytes, 100, error));
  EXPECT_EQ(bytes, "Name = A\n");
  for (const char* name : {"pipe.ibl", "folder.ibl", "missing.ibl"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsRegularFile(dir_ / name));
    EXPECT_EQ(OpenRegularFile(dir_ / name), -1);  // a blocking open of the FIFO would hang here
    EXPECT_FALSE(ReadRegularFile(dir_ / name, bytes, 100, error));
    EXPECT_FALSE(error.empty());
  }
  for (const std::string& text : {std::string("exactly10!"), std::string("eleven char")}) {
    WriteFile(dir_ / "limit", text);
    EXPECT_EQ(ReadRegularFile(dir_ / "limit", bytes, 10, error), text.size() <= 10) << text;
  }
}

TEST_F(SafeIo, AtomicWriteReplacesAWholeFileAndKeepsItsRightsWithTheOwnersReadAndWrite) {
  const fs::path target = dir_ / "scene.c4d";
  std::string error;
  for (const auto& [before, after] :
       {std::pair<mode_t, mode_t>{0640, 0640}, {0444, 0644}, {0000, 0600}, {0705, 0705}}) {
    SCOPED_TRACE(before);
    WriteFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), before), 0);
    ASSERT_TRUE(WriteFileAtomically(target, "new content", error)) << error;
    EXPECT_EQ(ReadFile(target), "new content");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, after);
    EXPECT_EQ(dir_.EntryCount(), 1u) << "no temporary file stays behind";
  }

  // A new file takes the rights that the umask leaves, and never fewer than its owner's.
  const mode_t mask = ::umask(0277);
  const bool wrote = WriteFileAtomically(dir_ / "fresh", "x", error);
  ::umask(mask);
  ASSERT_TRUE(wrote) << error;
  EXPECT_EQ(ReadFile(dir_ / "fresh"), "x");
  EXPECT_EQ(fs::status(dir_ / "fresh").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SafeIo, AtomicWriteGoesThroughLinksAndKeepsThem) {
  fs::create_directories(dir_ / "dotfiles" / "deeper");
  WriteFile(dir_ / "dotfiles" / "deeper" / "prefs.json", "old");
  // A link to a link, both relative to their own folder.
  fs::create_symlink("deeper/prefs.json", dir_ / "dotfiles" / "prefs.json");
  fs::create_symlink("dotfiles/prefs.json", dir_ / "prefs.json");
  std::string error;
  EXPECT_EQ(LinkTarget(dir_ / "prefs.json", error), dir_ / "dotfiles" / "deeper" / "prefs.json");
  ASSERT_TRUE(WriteFileAtomically(dir_ / "prefs.json", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.json"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dotfiles" / "prefs.json"));
  EXPECT_EQ(ReadFile(dir_ / "dotfiles" / "deeper" / "prefs.json"), "new");
  EXPECT_EQ(fs::directory_iterator(dir_ / "dotfiles" / "deeper")->path().filename(), "prefs.json");

  // A link to nothing makes the file it points at.
  fs::create_symlink(dir_ / "made.json", dir_ / "dangling");
  ASSERT_TRUE(WriteFileAtomically(dir_ / "dangling", "made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_EQ(ReadFile(dir_ / "made.json"), "made");

  // Links in a circle are refused and stay.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  EXPECT_FALSE(WriteFileAtomically(dir_ / "loop-a", "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
}

// Two hosts at once: one writes its file over and over while the other sweeps for stale new
// files beside it. The sweep never takes the file of a write in progress.
TEST_F(SafeIo, ASweepForStaleFilesNeverDisturbsAWriteInProgress) {
  const fs::path target = dir_ / "prefs.json";
  constexpr int kWrites = 50;
  std::atomic<bool> writing = true;
  int sweeps = 0;
  std::thread sweeper([&] {
    while (writing) {
      RemoveStaleTemporaries(target);
      ++sweeps;
    }
  });
  int failed = 0;
  std::string error;
  for (int i = 0; i < kWrites; ++i) {
    if (!WriteFileAtomically(target, std::to_string(i), error)) ++failed;
  }
  writing = false;
  sweeper.join();
  EXPECT_EQ(failed, 0) << error;
  EXPECT_GT(sweeps, 0);
  EXPECT_EQ(ReadFile(target), std::to_string(kWrites - 1));
  EXPECT_EQ(dir_.EntryCount(), 1u);
}

TEST_F(SafeIo, AFailedWriteLeavesTheOldFileAndNoLeftovers) {
  // Only regular files are replaced: a folder or a FIFO of the target's name stays.
  fs::create_directories(dir_ / "occupied" / "inside");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  std::string error;
  for (const char* name : {"occupied", "pipe"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WriteFileAtomically(dir_ / name, "data", error));
    EXPECT_EQ(error, "not a regular file");
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "occupied" / "inside"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
  EXPECT_EQ(dir_.EntryCount(), 2u) << "no temporary file stays behind";

  // No folder to hold the new file.
  EXPECT_FALSE(WriteFileAtomically(dir_ / "no" / "such" / "folder", "data", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
