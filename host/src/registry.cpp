/*
 * Keeps the host's plugins in process-wide maps keyed by id and plugin type. A second map holds
 * command plugins, each of which owns its CommandData. A command is added to both maps, and
 * FreeCommandPlugin removes it from both before it deletes the command.
 */
#include "host/registry.h"

#include <map>
#include <utility>

#include "host/faults.h"
#include "host/memory.h"

namespace host {
namespace {

std::map<std::pair<Int32, PluginType>, PluginInfo>& Plugins() {
  static std::map<std::pair<Int32, PluginType>, PluginInfo> plugins;
  return plugins;
}

std::map<Int32, CommandPlugin>& Commands() {
  static std::map<Int32, CommandPlugin> commands;
  return commands;
}

}  // namespace

bool RegisterPlugin(PluginInfo info) {
  const auto key = std::make_pair(info.id, info.type);
  // emplace leaves an existing entry untouched, so a second registration of the same id and type
  // answers false and the first info stays.
  return Plugins().emplace(key, std::move(info)).second;
}

void UnregisterPlugin(Int32 id, PluginType type) {
  Plugins().erase({id, type});
}

const PluginInfo* FindPlugin(Int32 id, PluginType type) {
  const auto it = Plugins().find({id, type});
  // The pointer stays valid until this entry is erased, since std::map does not move its elements.
  return it == Plugins().end() ? nullptr : &it->second;
}

bool PluginAcceptsParameter(ElementKind kind, Int32 type, const ParamId& id,
                            const ParamValue& value) {
  PluginType pluginType;
  switch (kind) {
    case ElementKind::kObject:
      pluginType = PluginType::kObject;
      break;
    case ElementKind::kVideoPost:
      pluginType = PluginType::kVideoPost;
      break;
    // Only objects and video posts are checked; any other element kind accepts every parameter.
    default:
      return true;
  }
  const PluginInfo* plugin = FindPlugin(type, pluginType);
  // An unregistered plugin, or one without a check, accepts every value.
  return !plugin || !plugin->acceptsParameter || plugin->acceptsParameter(id, value);
}

bool RegisterCommandPlugin(Int32 id, const String& name, Int32 info, const BaseBitmap* icon,
                           const String& help, CommandData* command) {
  // A null command is refused without being deleted. Any other command is owned from here on and
  // is deleted if registration fails.
  if (command == nullptr) return false;
  if (faults::ShouldFail(faults::Fault::kPluginRegister) ||
      !RegisterPlugin(PluginInfo{id, PluginType::kCommand, name, {}})) {
    DeleteObj(command);
    return false;
  }
  CommandPlugin& plugin = Commands()[id];
  plugin = CommandPlugin{id, name, info, nullptr, help, command};
  // The icon is copied, so the caller keeps its own bitmap.
  if (icon != nullptr) plugin.icon = std::make_unique<BaseBitmap>(*icon);
  return true;
}

const CommandPlugin* FindCommandPlugin(Int32 id) {
  const auto it = Commands().find(id);
  return it == Commands().end() ? nullptr : &it->second;
}

std::vector<Int32> CommandPluginIds() {
  std::vector<Int32> ids;
  // The ids come out in ascending order, as the map keeps them.
  for (const auto& [id, plugin] : Commands()) ids.push_back(id);
  return ids;
}

bool RunCommand(Int32 id) {
  const CommandPlugin* plugin = FindCommandPlugin(id);
  // An unknown id answers false and runs nothing.
  return plugin != nullptr && plugin->command->Run(GetActiveDocument());
}

Int32 QueryCommandState(Int32 id) {
  const CommandPlugin* plugin = FindCommandPlugin(id);
  return plugin == nullptr ? 0 : plugin->command->QueryState(GetActiveDocument());
}

void FreeCommandPlugin(Int32 id) {
  const auto it = Commands().find(id);
  if (it == Commands().end()) return;
  // Unregistered first: the object's destructor may look at what is registered.
  CommandData* command = it->second.command;
  Commands().erase(it);
  UnregisterPlugin(id, PluginType::kCommand);
  DeleteObj(command);
}

}  // namespace host
