// headless-host session SCRIPT|-: loads the plug-in from its plug-in folder as the application
// does and plays the person who uses it, one script line after the other.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "commands.h"
#include "session.h"

namespace headless {
namespace {

namespace fs = std::filesystem;

// The plug-in folder of a build: "plugin" beside the program.
fs::path DefaultPluginFolder() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("plugin") : program.parent_path() / "plugin";
}

// The preferences live in the program's own data folder, never in the working directory;
// with no home to hold that folder they live in memory only.
fs::path DefaultPrefsFile() {
  const char* const dataHome = std::getenv("XDG_DATA_HOME");
  const char* const home = std::getenv("HOME");
  fs::path folder;
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    folder = dataHome;
  } else if (home != nullptr && fs::path(home).is_absolute()) {
    folder = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return folder / "headless-host" / "preferences.json";
}

bool ReadScriptText(const std::string& script, std::string& text) {
  if (script == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(script, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

int RunSession(const std::string& script) {
  const std::string name = script == "-" ? "standard input" : script;
  const auto fail = [&name](int line, const std::string& why, int status) {
    std::cout.flush();
    std::cerr << "headless-host: " << name << ':' << line << ": " << why << '\n';
    return status;
  };
  std::string text;
  if (!ReadScriptText(script, text)) {
    std::cerr << "headless-host: cannot read the script " << name << '\n';
    return kExitNothing;
  }
  std::vector<ScriptLine> lines;
  int failedLine = 0;
  std::string why;
  // The whole script is checked before any line runs: a mistake further down costs nothing.
  if (!ReadScript(text, lines, failedLine, why)) return fail(failedLine, why, kExitUsage);
  Session session(DefaultPluginFolder(), DefaultPrefsFile(), std::cout);
  for (const ScriptLine& line : lines) {
    if (const std::string refused = session.Run(line); !refused.empty()) {
      return fail(line.number, refused, kExitNothing);
    }
    if (session.HasQuit()) break;
  }
  return kExitOk;
}

}  // namespace

Command AddSessionCommand(CLI::App& app) {
  auto script = std::make_shared<std::string>();
  CLI::App* session = app.add_subcommand(
      "session", "Load the plug-in and play a person using it from a script (- reads stdin)");
  session->add_option("SCRIPT", *script, "The session script, or - for standard input")->required();
  return Command{session, [script] { return RunSession(*script); }};
}

}  // namespace headless
