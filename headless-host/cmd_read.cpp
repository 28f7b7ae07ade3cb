// headless-host read SETFOLDER: reads one set's description file as the collection scan does
// and prints the record.
#include <iostream>
#include <memory>
#include <vector>

#include "commands.h"
#include "record_print.h"
#include "sibl/dialog.h"
#include "sibl/scan.h"

namespace headless {
namespace {

using namespace lumivane;

void PrintDiagnostics(size_t from) {
  const auto& entries = ConsoleEntries();
  for (size_t i = from; i < entries.size(); ++i) std::cerr << entries[i].Formatted().ToUtf8() << '\n';
}

struct ReadOptions {
  std::string folder;
  bool sunFromLight = true;
  bool json = false;
};

int RunRead(const ReadOptions& options) {
  const HostFilename folder = HostFilename::FromNative(options.folder);
  if (!GeFExist(folder, true)) {
    std::cerr << "headless-host: no such set folder: " << options.folder << '\n';
    return kExitNothing;
  }
  std::unique_ptr<BrowseFiles> browse = BrowseFiles::Alloc();
  const HostFilename iblFile = browse ? FindDescriptionFile(*browse, folder) : HostFilename();
  if (iblFile.IsEmpty()) {
    std::cerr << "headless-host: no description file (*.ibl) in " << options.folder << '\n';
    return kExitNothing;
  }

  SIBLDialog dialog;
  dialog.settings.sunFromLight = options.sunFromLight;
  if (!ConstructPresetRecords(g_presets, 1)) {
    std::cerr << "headless-host: out of memory\n";
    return kExitNothing;
  }
  g_presets[0].folder = folder;
  g_presets[0].iblFile = iblFile;
  SIBLDialog::ResetPresetBeforeRead(0);

  std::vector<char> buffer(kIblReadLimit, 0);
  const size_t consoleStart = ConsoleEntries().size();
  const Int64 bytes = dialog.ReadIblFile(folder, iblFile, 0, buffer.data());
  PrintDiagnostics(consoleStart);
  if (bytes <= 0) {
    const bool opened = ConsoleEntries().size() == consoleStart;
    std::cerr << "headless-host: " << (opened ? "empty description file: " : "cannot read description file: ")
              << (folder + iblFile).GetString().ToUtf8() << '\n';
    g_presets.Reset();
    return kExitNothing;
  }
  if (options.json) {
    std::cout << RecordToJson(g_presets[0]).dump(2) << '\n';
  } else {
    PrintRecord(std::cout, g_presets[0]);
  }
  g_presets.Reset();
  return kExitOk;
}

}  // namespace

Command AddReadCommand(CLI::App& app) {
  auto options = std::make_shared<ReadOptions>();
  CLI::App* read = app.add_subcommand("read", "Read one set's description file and print the record");
  read->add_option("SETFOLDER", options->folder, "The set's folder")->required();
  read->add_option_function<std::string>(
          "--sun-from-light",
          [options](const std::string& v) { options->sunFromLight = v == "on"; },
          "A light named \"sun\" becomes the set's sun (default on)")
      ->check(CLI::IsMember({"on", "off"}));
  read->add_flag("--json", options->json, "Print one JSON object");
  return Command{read, [options] { return RunRead(*options); }};
}

}  // namespace headless
