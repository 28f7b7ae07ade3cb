// A scripted session: the host loads the plug-in from its plug-in folder and a script plays
// the person who uses it, one command a line (the commands are listed in session_script.cpp and in
// the README).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "host/dialog.h"
#include "host/module.h"
#include "session_script.h"

namespace lumivane {
class LumiVane;
}

namespace headless {

class Session {
 public:
  /// `pluginFolder` and `prefsFile` are the defaults until the script names others.
  Session(std::filesystem::path pluginFolder, std::filesystem::path prefsFile, std::ostream& out);
  /// The host quits if the script did not.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// Carries out `line`, which ReadScript checked. Empty when done, else why it could not be.
  std::string Run(const ScriptLine& line);
  /// Whether the script said quit.
  bool HasQuit() const { return quit_; }

 private:
  using Words = std::vector<std::string>;

  // Before the start.
  std::string SetOs(const Words& args);
  std::string SetRedshift(const Words& args);
  std::string SetPrefs(const Words& args);
  std::string SetPluginFolder(const Words& args);
  std::string SetDocument(const Words& args);
  // The plug-in's life.
  std::string Start(const Words& args);
  std::string RunCommand(const Words& args);
  std::string Restart(const Words& args);
  std::string Quit(const Words& args);
  // The person in the window.
  std::string Menu(const Words& args);
  std::string Press(const Words& args);
  std::string Set(const Words& args);
  std::string Row(const Words& args);
  std::string Thumb(const Words& args);
  std::string Close(const Words& args);
  // Answers for what comes next.
  std::string Answer(const Words& args);
  std::string Modal(const Words& args);
  // The scene and the host.
  std::string Undo(const Words& args);
  std::string Save(const Words& args);
  std::string Fault(const Words& args);
  std::string Print(const Words& args);

  /// Loads and starts the plug-in, the preferences read from their file first.
  std::string Load();
  /// Closes the manager window (with its close request) and unloads the plug-in.
  void Unload();
  /// The plug-in's command object, or null while none is registered.
  const lumivane::LumiVane* Command() const;

  std::filesystem::path pluginFolder_;
  std::filesystem::path prefsFile_;
  std::ostream& out_;
  std::unique_ptr<host::PluginModule> module_;
  bool quit_ = false;
};

}  // namespace headless
