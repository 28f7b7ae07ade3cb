// headless-host read SETFOLDER: reads one set's description file as the collection scan does
// and prints the record.
#include <iostream>
#include <memory>
#include <vector>

#include "commands.h"
#include "manager/dialog.h"
#include "record_print.h"
#include "set_reading.h"

namespace headless {
namespace {

using namespace lumivane;

// Filled by the parser in AddReadCommand and read by RunRead. sunFromLight starts on, so leaving
// out --sun-from-light keeps that default.
struct ReadOptions {
  std::string folder;
  bool sunFromLight = true;
  bool json = false;
};

int RunRead(const ReadOptions& options) {
  SIBLDialog dialog;
  dialog.settings.sunFromLight = options.sunFromLight;
  // On success the record sits at index 0 of the global g_presets. Any other status is passed on
  // as the command's answer, and nothing is printed.
  if (const int status = ReadSetIntoPresets(options.folder, dialog); status != kExitOk) {
    return status;
  }
  if (options.json) {
    std::cout << RecordToJson(g_presets[0]).dump(2) << '\n';
  } else {
    PrintRecord(std::cout, g_presets[0]);
  }
  // The global list is emptied after printing, so the record does not stay behind in g_presets.
  g_presets.Reset();
  return kExitOk;
}

}  // namespace

Command AddReadCommand(CLI::App& app) {
  auto options = std::make_shared<ReadOptions>();
  CLI::App* read =
      app.add_subcommand("read", "Read one set's description file and print the record");
  read->add_option("SETFOLDER", options->folder, "The set's folder")->required();
  // Only the exact value "on" keeps it on; the check limits what may be given to on or off.
  read->add_option_function<std::string>(
          "--sun-from-light",
          [options](const std::string& v) { options->sunFromLight = v == "on"; },
          "A light named \"sun\" becomes the set's sun (default on)")
      ->check(CLI::IsMember({"on", "off"}));
  read->add_flag("--json", options->json, "Print one JSON object");
  return Command{read, [options] { return RunRead(*options); }};
}

}  // namespace headless
