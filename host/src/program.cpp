#include "host/program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "host/console.h"

extern char** environ;

namespace host {
namespace {

struct Records {
  std::vector<ProgramStart> starts;
  std::vector<HostFilename> files;
};

Records& State() {
  static Records records;
  return records;
}

// The programs still running. Each has a thread of its own that waits for its end, so that
// the host's interface never blocks on it and no ended program stays a zombie.
struct Running {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
};

Running& RunningPrograms() {
  // Never destroyed: a waiting thread may still report after the program's statics are gone.
  static Running* running = new Running;
  return *running;
}

void Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Running& running = RunningPrograms();
  const std::lock_guard lock(running.mutex);
  --running.count;
  running.ended.notify_all();
}

// Starts `program` with argv {program, argument}; the child's standard input is /dev/null, so
// that it cannot take the input meant for the host. Answers 0 or the error number.
int Spawn(const std::string& program, const std::string& argument, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  if (int error = ::posix_spawn_file_actions_init(&actions); error != 0) return error;
  int error = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (error == 0) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                    nullptr};
    error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  }
  ::posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

bool GeExecuteProgram(const HostFilename& program, const HostFilename& argument) {
  ProgramStart start{program, argument, false};
  const std::string path = program.ToNative().string();
  pid_t pid = 0;
  const int error = path.empty() ? ENOENT : Spawn(path, argument.GetBytes(), pid);
  if (error == 0) {
    Running& running = RunningPrograms();
    {
      const std::lock_guard lock(running.mutex);
      ++running.count;
    }
    std::thread(Reap, pid).detach();
    start.started = true;
  } else {
    ShowHostError(String("Cannot start ") + program.GetString() + String(": ") +
                  String::FromUtf8(std::strerror(error)));
  }
  State().starts.push_back(start);
  return start.started;
}

bool GeExecuteFile(const HostFilename& file) {
  State().files.push_back(file);
  return GeFExist(file);
}

const std::vector<ProgramStart>& StartedPrograms() {
  return State().starts;
}

const std::vector<HostFilename>& OpenedFiles() {
  return State().files;
}

void ClearProgramRecords() {
  State() = Records();
}

void WaitForStartedPrograms() {
  Running& running = RunningPrograms();
  std::unique_lock lock(running.mutex);
  running.ended.wait(lock, [&] { return running.count == 0; });
}

}  // namespace host
