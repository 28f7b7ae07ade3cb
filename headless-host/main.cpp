// headless-host: the stand-in for the 3D application. It loads the plug-in's code, plays the
// user and shows what the plug-in did.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <vector>

#include "commands.h"

namespace {

// Standard output that keeps the reason of its first failed write: a full disk or a closed
// pipe is found at any write, long before the program ends, and errno does not last that long.
class StandardOutput : public std::streambuf {
 public:
  StandardOutput() { setp(buffer_, buffer_ + sizeof buffer_); }
  bool Failed() const { return failed_; }
  int Reason() const { return reason_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* next = pbase();
    while (next < pptr() && !failed_) {
      const ssize_t wrote = ::write(STDOUT_FILENO, next, static_cast<size_t>(pptr() - next));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        failed_ = true;
        reason_ = wrote < 0 ? errno : EIO;
      } else {
        next += wrote;
      }
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return !failed_;
  }

  char buffer_[1 << 16];
  bool failed_ = false;
  int reason_ = 0;
};

// What the program printed must have arrived: a standard output that could not take it turns
// the answer into 1, with the reason.
int CheckedExit(StandardOutput& out, int status) {
  std::cout.flush();
  if (!out.Failed()) return status;
  std::cerr << "headless-host: cannot write to standard output: " << std::strerror(out.Reason())
            << '\n';
  return status == headless::kExitOk ? headless::kExitNothing : status;
}

}  // namespace

int main(int argc, char** argv) {
  StandardOutput out;
  // Handed back before `out` goes, since std::cout is flushed once more after main.
  struct Restore {
    std::streambuf* original;
    ~Restore() { std::cout.rdbuf(original); }
  } restore{std::cout.rdbuf(&out)};
  CLI::App app{"Headless host for the Lumivane plug-in", "headless-host"};
  app.require_subcommand(1, 1);
  const std::vector<headless::Command> commands = {
      headless::AddReadCommand(app),    headless::AddScanCommand(app),
      headless::AddApplyCommand(app),   headless::AddClearCommand(app),
      headless::AddSessionCommand(app),
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return CheckedExit(out, app.exit(help));
  } catch (const CLI::CallForAllHelp& help) {
    return CheckedExit(out, app.exit(help));
  } catch (const CLI::ParseError& error) {
    std::cerr << "headless-host: " << error.what() << "\n\n" << app.help();
    return headless::kExitUsage;
  }
  for (const headless::Command& command : commands) {
    if (command.app->parsed()) return CheckedExit(out, command.run());
  }
  return headless::kExitUsage;
}
