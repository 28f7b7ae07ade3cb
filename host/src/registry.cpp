#include "host/registry.h"

#include <map>
#include <utility>

namespace host {
namespace {

std::map<std::pair<Int32, PluginType>, PluginInfo>& Plugins() {
  static std::map<std::pair<Int32, PluginType>, PluginInfo> plugins;
  return plugins;
}

}  // namespace

bool RegisterPlugin(PluginInfo info) {
  const auto key = std::make_pair(info.id, info.type);
  return Plugins().emplace(key, std::move(info)).second;
}

void UnregisterPlugin(Int32 id, PluginType type) {
  Plugins().erase({id, type});
}

const PluginInfo* FindPlugin(Int32 id, PluginType type) {
  const auto it = Plugins().find({id, type});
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
    default:
      return true;
  }
  const PluginInfo* plugin = FindPlugin(type, pluginType);
  return !plugin || !plugin->acceptsParameter || plugin->acceptsParameter(id, value);
}

}  // namespace host
