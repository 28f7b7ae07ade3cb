// Running the built headless-host program and catching what it prints.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs headless-host with `args` (no shell: each argument is passed as it is).
inline Run RunHost(const std::vector<std::string>& args) {
  char errName[] = "/tmp/lumivane-e2e-stderr-XXXXXX";
  const int errFd = ::mkstemp(errName);
  int outPipe[2];
  if (errFd < 0 || ::pipe(outPipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errFd, 2);
    ::close(outPipe[0]);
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
  std::array<char, 4096> chunk;
  ssize_t n;
  while ((n = ::read(outPipe[0], chunk.data(), chunk.size())) > 0) run.out.append(chunk.data(), n);
  ::close(outPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (std::FILE* f = std::fopen(errName, "rb")) {
    while ((n = static_cast<ssize_t>(std::fread(chunk.data(), 1, chunk.size(), f))) > 0) {
      run.err.append(chunk.data(), n);
    }
    std::fclose(f);
  }
  ::close(errFd);
  ::unlink(errName);
  return run;
}

}  // namespace e2e
