// The host's file rules: it reads only regular files and writes files for good as a whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "safe_io.h"

namespace {

using namespace host::internal;
namespace fs = std::filesystem;

class SafeIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lumivane_safe_io_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

TEST_F(SafeIo, ReadsOnlyRegularFilesAndNeverWaitsOnAFifo) {
  Write(dir_ / "set.ibl", "Name = A\n");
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
    Write(dir_ / "limit", text);
    EXPECT_EQ(ReadRegularFile(dir_ / "limit", bytes, 10, error), text.size() <= 10) << text;
  }
}

TEST_F(SafeIo, AtomicWriteReplacesAWholeFileAndKeepsItsRights) {
  const fs::path target = dir_ / "scene.c4d";
  Write(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "new content", error)) << error;
  EXPECT_EQ(Slurp(target), "new content");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file stays behind";

  ASSERT_TRUE(WriteFileAtomically(dir_ / "fresh", "x", error)) << error;
  EXPECT_EQ(Slurp(dir_ / "fresh"), "x");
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
  EXPECT_EQ(EntryCount(), 2u) << "no temporary file stays behind";

  // No folder to hold the new file.
  EXPECT_FALSE(WriteFileAtomically(dir_ / "no" / "such" / "folder", "data", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
