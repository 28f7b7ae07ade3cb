// The program's commands. Each adds its sub-command to the application and answers the
// function that runs it once the command line has been parsed.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace headless {

/// Exit statuses of every command.
constexpr int kExitOk = 0;
constexpr int kExitNothing = 1;
constexpr int kExitUsage = 2;

/// Refuses an empty file name: it names no file, so it is an argument error, not "none".
inline const CLI::Validator kFileName(
    [](std::string& text) {
      return text.empty() ? std::string("an empty file name names no file") : std::string();
    },
    "FILE");

struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
};

Command AddReadCommand(CLI::App& app);
Command AddScanCommand(CLI::App& app);
Command AddApplyCommand(CLI::App& app);
Command AddClearCommand(CLI::App& app);
Command AddSessionCommand(CLI::App& app);

}  // namespace headless
