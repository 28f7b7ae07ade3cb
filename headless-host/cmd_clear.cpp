// headless-host clear --scene FILE: deletes the plug-in's objects and materials from a scene,
// as the manager's "Clear sIBL preset from scene" does for the standard renderer.
#include <memory>

#include "commands.h"
#include "scene_io.h"
#include "sibl/dialog.h"

namespace headless {
namespace {

using namespace lumivane;

struct ClearOptions {
  std::string scene;
  std::string out;
  bool json = false;
};

int RunClear(const ClearOptions& options) {
  std::unique_ptr<Document> document = OpenScene(options.scene);
  if (!document) return kExitNothing;
  SetActiveDocument(std::move(document));
  SIBLDialog dialog;
  dialog.ClearPresetFromScene(GetActiveDocument(), kRendererStandard);
  EventAdd();
  const int status = ShowAndSaveScene(*GetActiveDocument(), options.json, options.out);
  SetActiveDocument(nullptr);
  return status;
}

}  // namespace

Command AddClearCommand(CLI::App& app) {
  auto options = std::make_shared<ClearOptions>();
  CLI::App* clear = app.add_subcommand(
      "clear", "Delete the applied sets' objects and materials from a scene and print it");
  clear->add_option("--scene", options->scene, "Scene file to clear")->required();
  clear->add_option("--out", options->out, "Write the scene to this file afterwards");
  clear->add_flag("--json", options->json, "Print the scene as one JSON object");
  return Command{clear, [options] { return RunClear(*options); }};
}

}  // namespace headless
