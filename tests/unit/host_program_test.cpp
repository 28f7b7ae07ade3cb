// Starting other programs: one argument, never through a shell, every start recorded and every
// ended program reaped; opening a file is only recorded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/console.h"
#include "host/program.h"
#include "temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding an executable shell script, plus empty program
// and console records, so indexes into StartedPrograms() and ConsoleEntries() count only that
// test's calls.
class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    // A program that writes how many arguments it got, then each one followed by a NUL byte,
    // into the file beside it.
    test_files::WriteFile(program_,
                          "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s\\0' \"$@\"; } > "
                          "\"$0.argv\"\n");
    // The script needs the execute bit to start; the failure test later drops it to owner_read to
    // make a start fail.
    fs::permissions(program_, fs::perms::owner_all);
    ClearProgramRecords();
    ClearConsole();
  }
  void TearDown() override {
    // Waiting comes before clearing, so no program started by a test is still running or unreaped
    // when the next test begins.
    WaitForStartedPrograms();
    ClearProgramRecords();
  }

  // The arguments the program got, as it wrote them.
  std::vector<std::string> ArgumentsSeen() const {
    // Binary mode with NUL-separated reads keeps newlines and tabs inside an argument; for
    // "line\nbreak\tand tab" the file is "1\n", then those bytes, then a NUL, giving one string.
    std::ifstream in(program_.string() + ".argv", std::ios::binary);
    std::string count;
    std::getline(in, count);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    // The count the script printed must match the pieces read, so an argument split in two fails
    // here; the empty argument still yields count 1 and one empty string.
    EXPECT_EQ(count, std::to_string(arguments.size()));
    return arguments;
  }

  // Members initialize in declaration order, and dir_ and program_ are built from temp_, so temp_
  // must stay first.
  const test_files::TempFolder temp_{"lumivane-programs"};
  // A folder name that a shell would split and unquote, had it ever seen one.
  const fs::path dir_ = temp_ / "folder with space; and 'quotes'";
  const fs::path program_ = dir_ / "sibledit.exe";
};

TEST_F(Programs, TheArgumentArrivesWholeWhateverItHolds) {
  const std::string arguments[] = {
      "/sets/Glacier/Glacier.ibl",
      "/sets/with space/set one.ibl",
      "it's \"quoted\"",
      "a; touch " + (dir_ / "injected").string(),
      "$(touch " + (dir_ / "injected").string() + ")",
      "`touch " + (dir_ / "injected").string() + "` | cat && echo *",
      "line\nbreak\tand tab",
      "",
  };
  for (const std::string& argument : arguments) {
    SCOPED_TRACE(argument);
    // Removing the previous output means a failed start cannot leave the last argument's file to
    // be read as this one's.
    fs::remove(program_.string() + ".argv");
    ASSERT_TRUE(GeExecuteProgram(HostFilename::FromNative(program_),
                                 HostFilename(String::FromUtf8(argument))));
    // The program has to finish writing its file before ArgumentsSeen reads it.
    WaitForStartedPrograms();
    EXPECT_EQ(ArgumentsSeen(), std::vector<std::string>{argument});
  }
  // Each touch argument would create "injected" had a shell run it, so its absence after all eight
  // starts is the proof.
  EXPECT_FALSE(fs::exists(dir_ / "injected")) << "no shell ever saw the argument";
  // There is one record per call, in call order, so index 1 is the argument with spaces.
  ASSERT_EQ(StartedPrograms().size(), std::size(arguments));
  EXPECT_EQ(StartedPrograms()[1].program, HostFilename::FromNative(program_));
  EXPECT_EQ(StartedPrograms()[1].argument, HostFilename("/sets/with space/set one.ibl"));
  EXPECT_TRUE(StartedPrograms()[1].started);
  EXPECT_TRUE(ConsoleEntries().empty());
}

TEST_F(Programs, EndedProgramsAreReapedAndNoneIsLeftAZombie) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(GeExecuteProgram(HostFilename::FromNative(program_), HostFilename("x")));
  }
  WaitForStartedPrograms();
  // waitpid(-1, ..., WNOHANG) gives -1 with ECHILD only when the process has no children at all; a
  // running child would give 0 and an unreaped one its pid.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "a child of the host is left unreaped";
}

// There are three ways to fail: a missing path, a file without the execute bit, and an empty
// filename; each is still recorded with started false and gives one console entry.
TEST_F(Programs, AProgramThatCannotStartIsRecordedAndReported) {
  const HostFilename missing = HostFilename::FromNative(dir_ / "no such program");
  EXPECT_FALSE(GeExecuteProgram(missing, HostFilename("/a set.ibl")));
  fs::permissions(program_, fs::perms::owner_read);
  EXPECT_FALSE(GeExecuteProgram(HostFilename::FromNative(program_), HostFilename("x")));
  EXPECT_FALSE(GeExecuteProgram(HostFilename(), HostFilename("x")));
  ASSERT_EQ(StartedPrograms().size(), 3u);
  EXPECT_EQ(StartedPrograms()[0].program, missing);
  EXPECT_EQ(StartedPrograms()[0].argument, HostFilename("/a set.ibl"));
  EXPECT_FALSE(StartedPrograms()[0].started);
  ASSERT_EQ(ConsoleEntries().size(), 3u);
  EXPECT_EQ(ConsoleEntries()[0].kind, ConsoleEntry::Kind::kHostError);
}

TEST_F(Programs, OpeningAFileIsRecordedOnly) {
  const fs::path document = dir_ / "LumiVane.pdf";
  test_files::WriteFile(document, "%PDF-1.4\n");
  EXPECT_TRUE(GeExecuteFile(HostFilename::FromNative(document)));
  // The missing file returns false yet is still recorded, which the count of two shows.
  EXPECT_FALSE(GeExecuteFile(HostFilename::FromNative(dir_ / "missing.pdf")));
  ASSERT_EQ(OpenedFiles().size(), 2u);
  EXPECT_EQ(OpenedFiles()[0], HostFilename::FromNative(document));
  EXPECT_TRUE(StartedPrograms().empty()) << "no viewer is started";
}

}  // namespace
}  // namespace host
