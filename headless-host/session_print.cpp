/*
 * Builds each print of a session from the host's records: the window dump, modal dialogs, console,
 * message boxes, scene, preferences, program launches and armed faults. Most functions first
 * gather their data into JSON values. They then either write one compact JSON line tagged "print"
 * or render the same values as indented text, so both forms carry the same content. The window
 * print starts from WindowJson's dump and walks its gadget tree with FindNode and CollectGadgets.
 * It adds fields read straight from the command's dialog.
 */
#include "session_print.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "host/console.h"
#include "host/dump.h"
#include "host/faults.h"
#include "host/messagebox.h"
#include "host/prefs.h"
#include "host/program.h"
#include "host/user.h"
#include "host/windowdump.h"
#include "manager/command.h"
#include "manager/gadget_ids.h"
#include "session_script.h"

namespace headless {
namespace {

using namespace host;
using Json = nlohmann::ordered_json;
namespace gadget = lumivane::gadget;

void WriteJson(std::ostream& out, const Json& object) {
  // An indent of -1 keeps the object on one line. Invalid UTF-8 is replaced rather than making
  // dump throw.
  out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// What a gadget of the window dump shows as its value: its value, the page a tab group shows,
// a file-name field's path, a link's address or a bitmap button's image; null for none.
Json ShownValue(const Json& node) {
  // The first key present wins, in this order; a node with both value and page shows value.
  for (const char* key : {"value", "page", "path", "address", "image"}) {
    if (node.contains(key)) return node[key];
  }
  return nullptr;
}

// Every gadget of the dump below `nodes` by id, the thumbnails apart: their ids run into the
// layout's, so they are listed on their own.
void CollectGadgets(const Json& nodes, Json& gadgets, Json& thumbnails) {
  for (const Json& node : nodes) {
    // Nodes without an id are only descended into and get no entry of their own.
    if (node["id"].is_null()) {
      if (node.contains("gadgets")) CollectGadgets(node["gadgets"], gadgets, thumbnails);
      continue;
    }
    const Int32 id = node["id"].get<Int32>();
    if (id == gadget::kThumbnailGroup) {
      // The group's children are listed with their id, image and tooltip, defaulting to null and
      // empty text. They get no entries in gadgets.
      for (const Json& thumb : node["gadgets"]) {
        thumbnails.push_back({{"id", thumb["id"]},
                              {"image", thumb.value("image", Json())},
                              {"tooltip", thumb.value("tooltip", "")}});
      }
    }
    const std::string key = std::to_string(id);
    // In the depth-first walk the first node found for an id keeps the entry, and later nodes with
    // the same id are ignored.
    if (!gadgets.contains(key)) {
      gadgets[key] = {{"value", ShownValue(node)}, {"enabled", node["enabled"]}};
    }
    // The thumbnail group itself is recorded above, but its children are not walked again.
    if (node.contains("gadgets") && id != gadget::kThumbnailGroup) {
      CollectGadgets(node["gadgets"], gadgets, thumbnails);
    }
  }
}

// The dump's node of gadget `id`, or null.
const Json* FindNode(const Json& nodes, Int32 id) {
  // Preorder search: a node is tested before its children, and the first match is returned.
  for (const Json& node : nodes) {
    if (!node["id"].is_null() && node["id"].get<Int32>() == id) return &node;
    if (node.contains("gadgets")) {
      if (const Json* found = FindNode(node["gadgets"], id)) return found;
    }
  }
  return nullptr;
}

Json WindowReport(const lumivane::LumiVane& command) {
  const GeDialog& window = command.dialog;
  const Json dump = WindowJson(window);
  Json report = {{"print", "window"}, {"open", dump["open"]}, {"title", dump["title"]}};
  Json collections = Json::array();
  if (const Json* combo = FindNode(dump["gadgets"], gadget::kCollection)) {
    for (const Json& entry : combo->value("entries", Json::array())) {
      // Only element 1 of each combo entry goes into collections.
      collections.push_back(entry[1]);
    }
  }
  report["collections"] = std::move(collections);
  // The combo box keeps a value even with no entry; the dialog's index says -1 then.
  report["selectedCollection"] = command.dialog.selectedCollection;
  const Json* tabs = FindNode(dump["gadgets"], gadget::kTabGroup);
  // Null when the dump has no tab group or the group has no page.
  report["page"] = tabs != nullptr ? tabs->value("page", Json()) : Json();
  Json rows = Json::array();
  if (const Json* list = FindNode(dump["gadgets"], gadget::kPresetList)) {
    for (const Json& row : list->value("rows", Json::array()))
      rows.push_back(row.value("name", ""));
  }
  report["rows"] = std::move(rows);
  report["currentPreset"] = command.dialog.currentPreset;
  report["filterOn"] = command.dialog.filterOn;
  report["status"] = dump["status"];
  Json gadgets = Json::object();
  Json thumbnails = Json::array();
  // The keys of gadgets are ids as text; id 1200, for instance, becomes key "1200".
  CollectGadgets(dump["gadgets"], gadgets, thumbnails);
  report["thumbnails"] = std::move(thumbnails);
  report["menus"] = dump["menus"];
  report["gadgets"] = std::move(gadgets);
  return report;
}

const char* TypeName(const HostContainer::Value& value) {
  constexpr const char* kNames[] = {"bool", "int", "float", "vector", "string", "path", "link"};
  // The variant's alternative index picks the name, so kNames must list HostContainer::Value's
  // alternatives in the same order.
  return kNames[value.index()];
}

}  // namespace

void PrintWindow(std::ostream& out, const lumivane::LumiVane* command, bool json) {
  // Without a command the JSON still carries print and "open": false, so a reader sees the window
  // as closed.
  if (command == nullptr) {
    if (json) {
      WriteJson(out, {{"print", "window"}, {"open", false}});
    } else {
      out << "window: the plug-in's command is not registered\n";
    }
    return;
  }
  if (json) {
    WriteJson(out, WindowReport(*command));
    return;
  }
  // The text form puts the current set and the filter state before the window's own text.
  out << "current set " << command->dialog.currentPreset << ", filter "
      << (command->dialog.filterOn ? "on" : "off") << '\n'
      << WindowText(command->dialog);
}

void PrintDialogs(std::ostream& out, bool json) {
  if (json) {
    Json dialogs = Json::array();
    for (const user::ShownModal& shown : user::ShownModals()) dialogs.push_back(shown.window);
    WriteJson(out, {{"print", "dialogs"}, {"dialogs", std::move(dialogs)}});
    return;
  }
  out << "modal dialogs:\n";
  for (const user::ShownModal& shown : user::ShownModals()) out << shown.text;
}

void PrintConsole(std::ostream& out, bool json) {
  Json lines = Json::array();
  // Each line is formatted once and the result serves both forms.
  for (const ConsoleEntry& entry : ConsoleEntries()) lines.push_back(entry.Formatted().ToUtf8());
  if (json) {
    WriteJson(out, {{"print", "console"}, {"lines", std::move(lines)}});
    return;
  }
  out << "console:\n";
  for (const Json& line : lines) out << "  " << line.get<std::string>() << '\n';
}

void PrintMessages(std::ostream& out, bool json) {
  Json boxes = Json::array();
  for (const ShownMessage& box : ShownMessages()) {
    // Every bit of kGembYesNo must be set for a yes/no question; any other flags print as ok.
    const bool question = (box.flags & kGembYesNo) == kGembYesNo;
    // Answers other than the yes and no results print as ok.
    const char* answer = box.answer == kGembResultYes  ? "yes"
                         : box.answer == kGembResultNo ? "no"
                                                       : "ok";
    boxes.push_back(
        {{"text", box.text.ToUtf8()}, {"kind", question ? "yesno" : "ok"}, {"answer", answer}});
  }
  if (json) {
    WriteJson(out, {{"print", "messages"}, {"boxes", std::move(boxes)}});
    return;
  }
  out << "message boxes:\n";
  for (const Json& box : boxes) {
    out << "  [" << box["kind"].get<std::string>() << "] "
        << box["text"].dump(-1, ' ', false, Json::error_handler_t::replace) << " -> "
        << box["answer"].get<std::string>() << '\n';
  }
}

void PrintScene(std::ostream& out, const Document& document, bool json) {
  if (!json) {
    out << SceneTree(document);
    return;
  }
  Json report = {{"print", "scene"}};
  const Json scene = SceneJson(document);
  // The scene's keys are copied after "print", so in the ordered object "print" comes first.
  for (const auto& [key, value] : scene.items()) report[key] = value;
  WriteJson(out, report);
}

void PrintPrefs(std::ostream& out, Int32 pluginId, bool json) {
  const HostContainer* stored = GetPluginPreferences(pluginId);
  Json keys = Json::object();
  // With nothing stored, keys stays empty; JSON shows stored false and the text says none stored.
  if (stored != nullptr) {
    for (const auto& [key, value] : stored->Entries()) {
      // Keys are the preference ids turned to text, each with its type name and value.
      keys[std::to_string(key)] = {{"type", TypeName(value)}, {"value", ValueJson(value)}};
    }
  }
  if (json) {
    WriteJson(out, {{"print", "prefs"},
                    {"file", PreferencesFile().string()},
                    {"stored", stored != nullptr},
                    {"keys", std::move(keys)}});
    return;
  }
  out << "preferences of " << pluginId;
  if (stored == nullptr) {
    out << ": none stored\n";
    return;
  }
  out << ":\n";
  for (const auto& [key, entry] : keys.items()) {
    out << "  " << key << ' ' << entry["type"].get<std::string>() << ' '
        << entry["value"].dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  }
}

void PrintLaunches(std::ostream& out, bool json) {
  Json programs = Json::array();
  for (const ProgramStart& start : StartedPrograms()) {
    programs.push_back({{"program", start.program.GetString().ToUtf8()},
                        {"argument", start.argument.GetString().ToUtf8()},
                        {"started", start.started}});
  }
  Json opened = Json::array();
  for (const HostFilename& file : OpenedFiles()) opened.push_back(file.GetString().ToUtf8());
  if (json) {
    WriteJson(
        out,
        {{"print", "launches"}, {"programs", std::move(programs)}, {"opened", std::move(opened)}});
    return;
  }
  out << "programs started:\n";
  for (const Json& start : programs) {
    out << "  " << start["program"].get<std::string>() << " with "
        << start["argument"].dump(-1, ' ', false, Json::error_handler_t::replace)
        << (start["started"].get<bool>() ? "" : " (did not start)") << '\n';
  }
  out << "files opened:\n";
  for (const Json& file : opened) out << "  " << file.get<std::string>() << '\n';
}

void PrintFaults(std::ostream& out, bool json) {
  Json armed = Json::array();
  for (const faults::Arming& arming : faults::Armings()) {
    std::string name;
    // Names are found by scanning the whole map. If several words name one fault, the last in
    // sorted order wins, and a fault with no word gets an empty name.
    for (const auto& [word, fault] : FaultNames()) {
      if (fault == arming.fault) name = word;
    }
    armed.push_back({{"fault", name},
                     {"qualifier", arming.qualifier},
                     {"skip", arming.skip},
                     {"count", arming.count}});
  }
  if (json) {
    WriteJson(out, {{"print", "faults"}, {"armed", std::move(armed)}});
    return;
  }
  out << "faults armed:\n";
  for (const Json& a : armed) {
    // The qualifier follows the name, then how many calls pass before how many fail.
    out << "  " << a["fault"].get<std::string>() << ' ' << a["qualifier"].get<Int32>()
        << ": passes " << a["skip"].get<Int32>() << ", then fails " << a["count"].get<Int32>()
        << '\n';
  }
}

}  // namespace headless
