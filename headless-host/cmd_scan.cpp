// headless-host scan COLLECTION_FOLDER...: builds the manager window headless, lists the
// folders as its collections, loads the sets as the window does (optionally filtered by
// keywords) and prints what the window then shows.
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands.h"
#include "folders.h"
#include "host/messagebox.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "manager/lists.h"
#include "manager_window.h"

namespace headless {
namespace {

using namespace lumivane;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Used here only in the message RunScan prints when the manager window's layout cannot be built.
constexpr Int32 kManagerLayout = 10001;

// filter is not set by the parser. The run function sets it from whether --filter was given at
// all, so an explicitly empty keyword list still counts as filtering.
struct ScanOptions {
  std::vector<std::string> folders;
  bool all = false;
  std::string keywords;
  bool filter = false;
  bool byName = false;
  bool matchAll = false;
  bool json = false;
  std::string pluginFolder;
};

// The plug-in folder: the one given, else the nearest folder above the program that holds the
// plug-in's dialog resources (the repository root for a build inside it), else the current one.
fs::path FindPluginFolder(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  // /proc/self/exe links to the running program. If it cannot be read, ec is set and the loop does
  // not run, so the current folder is answered.
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (; !ec && !dir.empty(); dir = dir.parent_path()) {
    // A folder that is not there sets its own error code; that must not end the climb.
    std::error_code missing;
    if (fs::is_directory(dir / "res" / "dialogs", missing)) return dir;
    // The root's parent path is the root itself, so without this test the climb would never end
    // there.
    if (dir == dir.root_path()) break;
  }
  // With an error code, current_path answers an empty path if even the current folder cannot be
  // found.
  return fs::current_path(ec);
}

// The last component of `folder`, which names its collection, shown as paths are.
String CollectionName(const std::string& folder) {
  fs::path path = fs::path(folder).lexically_normal();
  // A trailing separator leaves an empty filename, e.g. "sets/hdr/" keeps filename "", so its
  // parent "sets/hdr" is used, naming "hdr".
  if (path.filename().empty()) path = path.parent_path();
  // When no name remains, as for "/", whose parent is itself, the folder as given is shown
  // instead.
  return HostFilename::FromNative(path.filename().empty() ? fs::path(folder) : path.filename())
      .GetString();
}

void ListCollections(SIBLDialog& dialog, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const String name = CollectionName(folder);
    // A failed Append ends the listing: later folders are skipped, and the counts below come from
    // the list, not from `folders`.
    if (!dialog.collections.Append({name, HostFilename::FromNative(folder)})) break;
    const Int32 index = dialog.collections.GetCount() - 1;
    // Each collection goes into both the collection choice and its options gadget, at the same
    // index as in the list.
    dialog.AddChild(gadget::kCollection, index, name);
    dialog.AddChild(gadget::kCollectionOptions, index, name);
  }
  dialog.collectionCount = dialog.collections.GetCount();
  // The first collection is selected when any were listed; -1 selects none.
  dialog.selectedCollection = dialog.collectionCount > 0 ? 0 : -1;
  dialog.SetInt32(gadget::kCollection, dialog.selectedCollection);
  dialog.SetInt32(gadget::kCollectionOptions, dialog.selectedCollection);
}

Json Report(SIBLDialog& dialog) {
  // The window's gadget queries below are made through its GeDialog base.
  const GeDialog& window = dialog;
  Json report;
  report["collections"] = Json::array();
  for (Int32 i = 0; i < dialog.collections.GetCount(); ++i) {
    report["collections"].push_back({{"name", dialog.collections[i].name.ToUtf8()},
                                     {"folder", dialog.collections[i].folder.GetString().ToUtf8()},
                                     {"selected", i == dialog.selectedCollection}});
  }
  report["rows"] = Json::array();
  // For each list-view row, the row number and name column are reported. Folder and IBL file are
  // added only when the row indexes an existing entry of g_presets.
  for (const auto& [row, data] : dialog.FindListView(gadget::kPresetList)->rows) {
    Json entry = {{"row", row}, {"name", data.GetString(kPresetColumnName).ToUtf8()}};
    if (row >= 0 && row < g_presets.GetCount()) {
      entry["folder"] = g_presets[row].folder.GetString().ToUtf8();
      entry["iblFile"] = g_presets[row].iblFile.GetString().ToUtf8();
    }
    report["rows"].push_back(entry);
  }
  report["thumbnails"] = Json::array();
  for (Int32 id : window.GroupMembers(gadget::kThumbnailGroup)) {
    // A thumbnail id may also be a gadget's of the layout: take the one in the thumbnail group.
    const BitmapButtonCustomGui* button = nullptr;
    // Several gadgets can share an id, so every one with this id is looked at. The last bitmap
    // button found under the thumbnail group is used.
    const auto [first, last] = window.Gadgets().equal_range(id);
    for (auto it = first; it != last; ++it) {
      const Gadget& gadget = it->second;
      if (gadget.parent == gadget::kThumbnailGroup &&
          gadget.customGuiType == kCustomGuiBitmapButton && gadget.customGui != nullptr) {
        button = static_cast<const BitmapButtonCustomGui*>(gadget.customGui.get());
      }
    }
    Json entry = {{"id", id}};
    if (button != nullptr) {
      entry["tooltip"] = button->GetSettings().GetString(kBitmapButtonTooltip).ToUtf8();
      // A button without an image gives JSON null.
      entry["image"] =
          button->HasImage() ? Json(button->GetImagePath().GetString().ToUtf8()) : Json();
    }
    report["thumbnails"].push_back(entry);
  }
  String status;
  window.GetString(gadget::kStatusLine, status);
  report["status"] = status.ToUtf8();
  report["filterOn"] = dialog.filterOn;
  report["console"] = Json::array();
  // Console lines and message-box texts gathered during the run are reported in the order they
  // were recorded.
  for (const ConsoleEntry& entry : ConsoleEntries())
    report["console"].push_back(entry.Formatted().ToUtf8());
  report["messages"] = Json::array();
  for (const ShownMessage& message : ShownMessages())
    report["messages"].push_back(message.text.ToUtf8());
  return report;
}

void PrintReport(std::ostream& out, const Json& report) {
  out << "Collections:\n";
  // The readable form leaves out filterOn and the thumbnails' tooltips and images; it prints only
  // their ids.
  for (const Json& c : report["collections"]) {
    out << "  " << c["name"].get<std::string>() << "  (" << c["folder"].get<std::string>() << ")"
        << (c["selected"].get<bool>() ? "  [selected]" : "") << '\n';
  }
  out << "Rows:\n";
  for (const Json& r : report["rows"]) {
    out << "  " << r["row"].get<int>() << "  " << r["name"].get<std::string>();
    // Rows with no matching record print only their number and name.
    if (r.contains("folder")) {
      out << "  (" << r["folder"].get<std::string>() << ", " << r["iblFile"].get<std::string>()
          << ")";
    }
    out << '\n';
  }
  out << "Thumbnails:";
  for (const Json& t : report["thumbnails"]) out << ' ' << t["id"].get<int>();
  out << "\nStatus: " << report["status"].get<std::string>() << '\n';
  out << "Console:\n";
  for (const Json& line : report["console"]) out << "  " << line.get<std::string>() << '\n';
  out << "Message boxes:\n";
  for (const Json& text : report["messages"]) out << "  " << text.get<std::string>() << '\n';
}

int RunScan(const ScanOptions& options) {
  for (const std::string& folder : options.folders) {
    // Every folder is checked before anything is built; the first bad one ends the command with
    // kExitNothing.
    if (!CheckFolder(folder, "collection")) return kExitNothing;
  }
  const fs::path pluginFolder = FindPluginFolder(options.pluginFolder);
  // Set before the window is built; as the failure message says, the layout is looked for under
  // res/dialogs of this folder.
  SetPluginFolder(HostFilename::FromNative(pluginFolder));

  auto dialog = std::make_unique<SIBLDialog>();
  if (!BuildManagerWindow(*dialog)) {
    // On failure, the host console is copied to stderr so its reasons are seen along with the
    // message.
    for (const ConsoleEntry& entry : ConsoleEntries())
      std::cerr << entry.Formatted().ToUtf8() << '\n';
    std::cerr << "headless-host: cannot build the manager window: no layout " << kManagerLayout
              << " in " << (pluginFolder / "res" / "dialogs").string()
              << " (give the plug-in folder with --plugin-folder)\n";
    return kExitNothing;
  }
  ListCollections(*dialog, options.folders);
  dialog->settings.allCollections = options.all;
  dialog->settings.filterByName = options.byName;
  dialog->settings.matchAll = options.matchAll;
  // The chosen collection scope and filter mode are written into the window's gadgets before any
  // set is loaded.
  dialog->WriteSettingsToGadgets();
  dialog->ClearPresetDetails();

  if (dialog->collectionCount > 0) {
    // Runs only when a collection was listed. The first loaded set then becomes current and its
    // details are shown.
    dialog->ReloadPresets(true);
    if (dialog->presetCount > 0) {
      dialog->currentPreset = 0;
      dialog->ShowPresetDetails(0);
    }
  }
  if (options.filter) {
    // The keywords are put into the filter field before ApplyFilter, as a person typing them
    // would, and only after the sets are loaded.
    dialog->SetString(gadget::kFilterKeywords, String::FromUtf8(options.keywords));
    dialog->ApplyFilter();
  }

  const Json report = Report(*dialog);
  if (options.json) {
    std::cout << report.dump(2) << '\n';
  } else {
    PrintReport(std::cout, report);
  }
  // Nothing to show, or keywords that matched nothing, is the "nothing" answer.
  const bool found = !report["rows"].empty() && (!options.filter || dialog->filterOn);
  // Freed only after the report and the answer have been read from the dialog's lists.
  dialog->FreePresetsAndCollections();
  return found ? kExitOk : kExitNothing;
}

}  // namespace

Command AddScanCommand(CLI::App& app) {
  auto options = std::make_shared<ScanOptions>();
  CLI::App* scan = app.add_subcommand(
      "scan", "Load the sets of collection folders as the manager window does and show the lists");
  scan->add_option("COLLECTION_FOLDER", options->folders, "Collection folders, in list order")
      ->required();
  scan->add_flag("--all", options->all, "Load the sets of all collections (default: the first)");
  // Kept so that --by-name and --match-all can require it and the run function can count it.
  CLI::Option* filter =
      scan->add_option("--filter", options->keywords, "Apply the keyword filter (comma-separated)");
  scan->add_flag("--by-name", options->byName, "Filter on the set's name (default: its comment)")
      ->needs(filter);
  scan->add_flag("--match-all", options->matchAll, "Every keyword must occur (default: any)")
      ->needs(filter);
  scan->add_flag("--json", options->json, "Print one JSON object");
  scan->add_option("--plugin-folder", options->pluginFolder,
                   "Folder holding the plug-in's res/ (default: found above the program)");
  return Command{scan, [options, filter] {
                   // Set at run time from the option's count, so --filter given with an empty
                   // value still filters.
                   options->filter = filter->count() > 0;
                   return RunScan(*options);
                 }};
}

}  // namespace headless
