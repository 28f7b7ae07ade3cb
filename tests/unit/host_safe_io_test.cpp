// The host's file rules: it reads only regular files and writes files for good as a whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

TEST_F(SafeIo, AtomicWriteReplacesAWholeFileAndKeepsItsRights) {
  const fs::path target = dir_ / "scene.c4d";
  WriteFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "new content", error)) << error;
  EXPECT_EQ(ReadFile(target), "new content");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dir_.EntryCount(), 1u) << "no temporary file stays behind";

  ASSERT_TRUE(WriteFileAtomically(dir_ / "fresh", "x", error)) << error;
  EXPECT_EQ(ReadFile(dir_ / "fresh"), "x");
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
