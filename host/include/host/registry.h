// The host's plug-in registry: what plug-ins (of the host, of other vendors, of ours) are
// installed, by id and PLUGINTYPE, and what each says about the parameters of its elements.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/bitmap.h"
#include "host/command.h"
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

/// Registers command plug-in `id`: its name, info flags, icon (copied; null for none), help text
/// and command object. The host owns `command` from this call on, whatever the answer: it
/// destroys the object when the plug-in is unloaded, or at once when the registration fails.
/// False, and nothing registered, without a command object, when `id` is taken, or when the
/// host refuses (fault kPluginRegister).
bool RegisterCommandPlugin(Int32 id, const String& name, Int32 info, const BaseBitmap* icon,
                           const String& help, CommandData* command);

// Host side.
struct CommandPlugin {
  Int32 id = 0;
  String name;
  Int32 info = 0;
  std::unique_ptr<BaseBitmap> icon;  // null: the command has none
  String help;
  CommandData* command = nullptr;  // owned
};
/// The registered command `id`, or null.
const CommandPlugin* FindCommandPlugin(Int32 id);
/// The ids of the registered commands, in order.
std::vector<Int32> CommandPluginIds();
/// Runs command `id` as a person choosing it does, with the active document; false when there
/// is no such command or it answered false.
bool RunCommand(Int32 id);
/// The state of command `id` (0 when there is no such command).
Int32 QueryCommandState(Int32 id);
/// Unregisters command `id` and destroys its command object.
void FreeCommandPlugin(Int32 id);

}  // namespace host
