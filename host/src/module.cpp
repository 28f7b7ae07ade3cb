/*
 * Loads a plug-in's shared library from a folder, checks its entry point against the host's
 * interface version, and hands out a PluginModule that owns the library handle. Load sends the
 * hello and resource messages before it returns. Start runs the plug-in's start once and notes
 * which command plug-ins appeared during it, so that the destructor can end the plug-in, free
 * those commands and then close the library.
 */
#include "host/module.h"

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

#include "host/entry.h"
#include "host/registry.h"
#include "host/system.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr Int32 kMessageHello = 0;
constexpr Int32 kMessageLoadResources = 1;

// The plug-in library of `folder`, or an empty path.
fs::path FindLibrary(const fs::path& folder) {
  std::vector<fs::path> libraries;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::error_code kind;
    if (entry.path().extension() == ".so" && entry.is_regular_file(kind)) {
      libraries.push_back(entry.path());
    }
  }
  if (libraries.empty()) return {};
  // With several libraries the path that sorts first is taken, so the choice does not depend on
  // the order in which the directory lists them.
  return *std::min_element(libraries.begin(), libraries.end());
}

}  // namespace

PluginModule::PluginModule(void* handle, EntryPoint entry, fs::path file)
    : handle_(handle), entry_(entry), file_(std::move(file)) {}

std::unique_ptr<PluginModule> PluginModule::Load(const fs::path& folder, String& why) {
  const fs::path file = FindLibrary(folder);
  if (file.empty()) {
    why = String::FromUtf8("no plug-in library (*.so) in " + folder.string());
    return nullptr;
  }
  // Each library keeps its own symbols: a plug-in never binds to a copy of its code that the
  // program or another library holds.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    why = String::FromUtf8(std::string("the plug-in library does not load: ") + ::dlerror());
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryPoint>(::dlsym(handle, kEntryPointName));
  if (entry == nullptr) {
    ::dlclose(handle);
    why = String::FromUtf8(file.string() + " has no entry point " + kEntryPointName);
    return nullptr;
  }
  // Set before the first call into the entry point.
  SetPluginFolder(HostFilename::FromNative(folder));
  Int32 version = GetInterfaceVersion();
  // The entry point gets the host's interface version and must answer 1 to accept it.
  if (entry(kEntryCheckHost, &version, nullptr, nullptr) != 1) {
    ::dlclose(handle);
    why = String::FromUtf8(file.string() + " does not work with interface version " +
                           std::to_string(version));
    return nullptr;
  }
  std::unique_ptr<PluginModule> module(new PluginModule(handle, entry, file));
  module->Message(kMessageHello);
  // On failure the module is destroyed on return, which closes the library; the hello message's
  // answer is not checked.
  if (!module->Message(kMessageLoadResources)) {
    why = String::FromUtf8(file.string() + " could not load its resources");
    return nullptr;
  }
  return module;
}

PluginModule::~PluginModule() {
  // The end call is made only after Start, and it comes before dlclose because entry_ points into
  // the library.
  if (started_) entry_(kEntryEnd, nullptr, nullptr, nullptr);
  for (Int32 id : commands_) FreeCommandPlugin(id);
  ::dlclose(handle_);
}

bool PluginModule::Start() {
  // A second Start answers false without calling the plug-in.
  if (started_) return false;
  started_ = true;
  // New command ids are those present after the start call but not before it.
  const std::vector<Int32> before = CommandPluginIds();
  const bool answer = entry_(kEntryStart, nullptr, nullptr, nullptr) == 1;
  for (Int32 id : CommandPluginIds()) {
    if (std::find(before.begin(), before.end(), id) == before.end()) commands_.push_back(id);
  }
  return answer;
}

bool PluginModule::Message(Int32 id, void* data) {
  return entry_(kEntryMessage, &id, data, nullptr) == 1;
}

}  // namespace host
