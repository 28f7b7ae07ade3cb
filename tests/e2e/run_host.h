// Running the built headless-host program and catching what it prints.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace e2e {

/// The demo collection that the repository ships.
inline const std::filesystem::path kDemoCollection =
    std::filesystem::path(LUMIVANE_SOURCE_DIR) / "examples" / "Demo Collection";

/// A word that a session script reads back as `text`, whatever it holds.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Run {
  int status = -1;  // the exit status; -1 when the program was killed or did not exit
  bool timedOut = false;
  std::string out;
  std::string err;
};

/// The exit status of a run whose program could not be started as an unprivileged user.
constexpr int kCannotDropRights = 125;

struct RunOptions {
  /// A program that has not ended by then is killed, so that a hang fails its test instead of
  /// blocking the whole run.
  std::chrono::seconds timeout{60};
  /// When set, standard output goes to this file (opened for writing) instead of being caught.
  std::string stdoutFile;
  /// When set, the program runs in this folder.
  std::string workingFolder;
  /// Runs the program as the unprivileged user "nobody" when the test runs as root, so that
  /// file permissions count (root reads any folder). A run that cannot drop its rights exits
  /// with kCannotDropRights.
  bool unprivileged = false;
};

/// Runs headless-host with `args` (no shell: each argument is passed as it is).
inline Run RunHost(const std::vector<std::string>& args, const RunOptions& options = {}) {
  // Standard error goes to a file, so that only standard output needs watching while it runs.
  const test_files::TempFolder errFolder("lumivane-e2e-stderr");
  const std::string errName = (errFolder / "stderr").string();
  const int errFd = ::open(errName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  int outPipe[2];
  if (errFd < 0 || ::pipe(outPipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(errFd, 2);
    if (options.stdoutFile.empty()) {
      ::dup2(outPipe[1], 1);
    } else {
      const int outFd = ::open(options.stdoutFile.c_str(), O_WRONLY | O_CLOEXEC);
      if (outFd < 0) ::_exit(127);
      ::dup2(outFd, 1);
    }
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) {
      ::_exit(127);
    }
    if (options.unprivileged && ::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(kCannotDropRights);
      }
    }
    std::vector<char*> argv;
    std::string program = HEADLESS_HOST;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  Run run;
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  std::array<char, 4096> chunk;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{outPipe[0], POLLIN, 0};
    const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled == 0) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (polled < 0) continue;  // interrupted
    const ssize_t n = ::read(outPipe[0], chunk.data(), chunk.size());
    if (n <= 0) break;
    run.out.append(chunk.data(), static_cast<size_t>(n));
  }
  ::close(outPipe[0]);
  // With standard output sent elsewhere the pipe closes at once: wait for the exit itself.
  int status = 0;
  while (::waitpid(pid, &status, run.timedOut ? 0 : WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
    } else {
      ::usleep(10000);
    }
  }
  run.status = !run.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = test_files::ReadFile(errName);
  ::close(errFd);
  if (run.timedOut) {
    run.err +=
        "\n[killed: still running after " + std::to_string(options.timeout.count()) + " s]\n";
  }
  return run;
}

}  // namespace e2e
