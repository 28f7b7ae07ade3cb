// Loading a plug-in as the application does: its library from a plug-in folder, its entry point
// called in the application's order (the interface check, messages 0 and 1, the start once; the
// end at unload), and what it registered destroyed again before the library goes.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "host/entry.h"
#include "host/string.h"

namespace host {

class PluginModule {
 public:
  /// Loads the plug-in of `folder`: the first file with the suffix ".so" directly in it, in
  /// name order. The folder becomes the plug-in folder (GetPluginFolder). The library is asked
  /// whether it works with the host's interface version, then gets messages 0 and 1 (1 loads
  /// its resources). Null, with the reason in `why`, when there is no library, it does not
  /// load, has no entry point, refuses the host, or cannot load its resources; nothing of it
  /// stays loaded then.
  static std::unique_ptr<PluginModule> Load(const std::filesystem::path& folder, String& why);

  /// Unloads: the end entry, then the command objects that the plug-in registered are
  /// destroyed, then the library is closed.
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  /// Calls the start entry, once; a second call answers false without calling it. Answers the
  /// start's result.
  bool Start();
  bool IsStarted() const { return started_; }
  /// Sends message `id` with `data`; answers the plug-in's reply.
  bool Message(Int32 id, void* data = nullptr);

  const std::filesystem::path& LibraryFile() const { return file_; }
  /// The commands that the plug-in registered while it started.
  const std::vector<Int32>& Commands() const { return commands_; }

 private:
  PluginModule(void* handle, EntryPoint entry, std::filesystem::path file);

  void* handle_ = nullptr;
  EntryPoint entry_ = nullptr;
  std::filesystem::path file_;
  bool started_ = false;
  std::vector<Int32> commands_;
};

}  // namespace host
