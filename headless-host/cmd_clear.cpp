// headless-host clear --scene FILE: deletes the plug-in's objects and materials from a scene,
// as the manager's "Clear sIBL preset from scene" does; with --renderer redshift Redshift is
// switched on and its render effect told to update, as the manager does with Redshift chosen.
#include <memory>

#include "commands.h"
#include "host/redshift.h"
#include "host/registry.h"
#include "manager/dialog.h"
#include "scene/scene_names.h"
#include "scene_io.h"

namespace headless {
namespace {

using namespace lumivane;

struct ClearOptions {
  std::string scene;
  std::string out;
  bool json = false;
  Int32 renderer = kRendererStandard;
};

int RunClear(const ClearOptions& options) {
  std::unique_ptr<Document> document = OpenScene(options.scene);
  if (!document) return kExitNothing;
  SetActiveDocument(std::move(document));
  SIBLDialog dialog;
  dialog.settings.renderer = options.renderer;
  if (options.renderer == kRendererRedshift) redshift::Install();
  dialog.redshiftInstalled =
      FindPlugin(kRedshiftRenderEffectType, PluginType::kVideoPost) != nullptr;
  // The manager does not look at the answer either: the deletion has happened in any case.
  dialog.ClearPresetFromScene(GetActiveDocument(), dialog.settings.renderer);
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
  clear->add_option("--scene", options->scene, "Scene file to clear")->required()->check(kFileName);
  clear->add_option("--out", options->out, "Write the scene to this file afterwards")
      ->check(kFileName);
  clear->add_flag("--json", options->json, "Print the scene as one JSON object");
  clear
      ->add_option_function<std::string>(
          "--renderer",
          [options](const std::string& v) {
            options->renderer =
                (v == "redshift" || v == "1") ? kRendererRedshift : kRendererStandard;
          },
          "Chosen renderer (default standard; redshift switches Redshift on in the host)")
      ->check(CLI::IsMember({"standard", "redshift", "0", "1"}));
  return Command{clear, [options] { return RunClear(*options); }};
}

}  // namespace headless
