// The host's plug-in registry: what plug-ins (of the host, of other vendors, of ours) are
// installed, by id and PLUGINTYPE, and what each says about the parameters of its elements.
#pragma once

#include <functional>

#include "host/document.h"

namespace host {

/// The kinds of plug-in (PLUGINTYPE). The headless host numbers the kinds that the plug-in
/// does not name itself on its own.
enum class PluginType : Int32 {
  kCommand = 4,
  kVideoPost = 8,
  kObject = 100,
};

/// Whether a plug-in's element takes `value` at parameter `id`; a refused write does not take.
using ParameterCheck = std::function<bool(const ParamId& id, const ParamValue& value)>;

struct PluginInfo {
  Int32 id = 0;
  PluginType type = PluginType::kCommand;
  String name;
  /// For the plug-in's scene elements; empty: every write takes.
  ParameterCheck acceptsParameter;
};

/// Registers a plug-in; false (and nothing changed) when `id` is taken for that type.
bool RegisterPlugin(PluginInfo info);
void UnregisterPlugin(Int32 id, PluginType type);
/// The plug-in `id` of `type`, or null when none is registered.
const PluginInfo* FindPlugin(Int32 id, PluginType type);

/// Whether a scene element of `kind` and `type` takes `value` at `id`, by its plug-in's check.
bool PluginAcceptsParameter(ElementKind kind, Int32 type, const ParamId& id,
                            const ParamValue& value);

}  // namespace host
