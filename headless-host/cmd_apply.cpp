// headless-host apply SETFOLDER: reads a set as `read` does, applies it for the standard
// renderer, or with --renderer redshift for Redshift, to a scene (a scene file, or a new empty
// document) and prints the scene.
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "host/redshift.h"
#include "host/registry.h"
#include "manager/dialog.h"
#include "scene/scene_names.h"
#include "scene_io.h"
#include "set_reading.h"

namespace headless {
namespace {

using namespace lumivane;

struct ApplyOptions {
  std::string folder;
  std::string scene;
  std::string out;
  bool json = false;
  ManagerSettings settings;
};

// The background preview sizes as the manager's combo box offers them, from its first entry
// (kPreviewSizeDefault) on.
const std::vector<std::string> kPreviewSizeTexts = {"default", "64",   "128",  "256", "512",
                                                    "1024",    "2048", "4096", "8192"};

// The preview-size entry that `text` names: a size of the list above, or the entry id itself.
Int32 PreviewSizeEntry(const std::string& text) {
  for (size_t i = 0; i < kPreviewSizeTexts.size(); ++i) {
    if (kPreviewSizeTexts[i] == text) return kPreviewSizeDefault + static_cast<Int32>(i);
  }
  return std::stoi(text);
}

std::vector<std::string> PreviewSizeChoices() {
  std::vector<std::string> choices = kPreviewSizeTexts;
  for (Int32 entry = kPreviewSizeDefault; entry <= kPreviewSizeLast; ++entry) {
    choices.push_back(std::to_string(entry));
  }
  return choices;
}

int RunApply(const ApplyOptions& options) {
  SIBLDialog dialog;
  dialog.settings = options.settings;
  if (const int status = ReadSetIntoPresets(options.folder, dialog); status != kExitOk) {
    return status;
  }
  dialog.presetCount = 1;
  dialog.currentPreset = 0;

  std::unique_ptr<Document> document = OpenScene(options.scene);
  if (!document) {
    g_presets.Reset();
    return kExitNothing;
  }
  SetActiveDocument(std::move(document));
  // Choosing Redshift here also installs it in the host; the manager asks the registry
  // whether it is there, and so does this command.
  if (options.settings.renderer == kRendererRedshift) redshift::Install();
  dialog.redshiftInstalled =
      FindPlugin(kRedshiftRenderEffectType, PluginType::kVideoPost) != nullptr;
  const bool redshiftRoad =
      options.settings.renderer == kRendererRedshift && dialog.redshiftInstalled;
  const size_t consoleStart = ConsoleEntries().size();
  const bool applied = redshiftRoad ? dialog.ApplyPresetRedshift() : dialog.ApplyPresetStandard();
  PrintDiagnostics(consoleStart);
  int status = kExitNothing;
  // With a set and a document at hand the Redshift road always builds the scene; its false
  // only tells that the render settings were missing, which the diagnostics have said.
  if (applied || redshiftRoad) {
    status = ShowAndSaveScene(*GetActiveDocument(), options.json, options.out);
  } else {
    std::cerr << "headless-host: nothing was applied\n";
  }
  SetActiveDocument(nullptr);
  g_presets.Reset();
  return status;
}

// The manager's number fields take finite numbers from 0 on; so do the options that stand
// for them.
const CLI::Validator kFieldNumber(
    [](std::string& text) -> std::string {
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0.0) {
        return "not a finite number of 0 or more: " + text;
      }
      return {};
    },
    "NUMBER >= 0");

void AddSwitch(CLI::App* app, const std::string& field, bool& value, const std::string& what) {
  app->add_flag("--" + field + ",!--no-" + field, value,
                what + " (default " + (value ? "on" : "off") + ")");
}

}  // namespace

Command AddApplyCommand(CLI::App& app) {
  auto options = std::make_shared<ApplyOptions>();
  ManagerSettings& s = options->settings;
  CLI::App* apply = app.add_subcommand(
      "apply", "Apply a set for the standard renderer or Redshift to a scene and print the scene");
  apply->add_option("SETFOLDER", options->folder, "The set's folder")->required();
  apply
      ->add_option("--scene", options->scene,
                   "Scene file to apply to (default: a new empty document)")
      ->check(kFileName);
  apply->add_option("--out", options->out, "Write the scene to this file afterwards")
      ->check(kFileName);
  apply->add_flag("--json", options->json, "Print the scene as one JSON object");

  AddSwitch(apply, "bgSky", s.bgSky, "Background sky");
  AddSwitch(apply, "envSky", s.envSky, "Environment (lighting) sky");
  AddSwitch(apply, "refSky", s.refSky, "Reflection sky");
  AddSwitch(apply, "createSun", s.createSun, "Sun");
  AddSwitch(apply, "sunFromLight", s.sunFromLight, "A light named \"sun\" becomes the sun");
  AddSwitch(apply, "useGI", s.useGI, "Global illumination");
  AddSwitch(apply, "createLights", s.createLights, "The set's lights");
  AddSwitch(apply, "rotateToNorth", s.rotateToNorth, "Turn the set to its North");
  AddSwitch(apply, "useSpheres", s.useSpheres, "Spheres instead of sky objects");
  AddSwitch(apply, "deleteEarlier", s.deleteEarlier, "Delete earlier sets instead of hiding them");
  AddSwitch(apply, "lightsOff", s.lightsOff, "Switch off the scene's lights");
  // The same range as the manager's number fields.
  apply->add_option("--sphereRadius", s.sphereRadius, "Radius of the spheres")
      ->capture_default_str()
      ->check(kFieldNumber);
  apply->add_option("--lightsmithScale", s.lightsmithScale, "Scale of Lightsmith cards")
      ->capture_default_str()
      ->check(kFieldNumber);
  apply
      ->add_option_function<std::string>(
          "--lightKind",
          [&s](const std::string& v) {
            s.lightKind = (v == "omni" || v == "1") ? kLightKindOmni : kLightKindSpot;
          },
          "Kind of the set's lights (default spots)")
      ->check(CLI::IsMember({"spots", "omni", "0", "1"}));
  apply
      ->add_option_function<std::string>(
          "--renderer",
          [&s](const std::string& v) {
            s.renderer = (v == "redshift" || v == "1") ? kRendererRedshift : kRendererStandard;
          },
          "Chosen renderer (default standard; redshift switches Redshift on in the host)")
      ->check(CLI::IsMember({"standard", "redshift", "0", "1"}));
  apply->add_option("--redshiftSunValue", s.redshiftSunValue, "Redshift sun's value 10011")
      ->capture_default_str()
      ->check(kFieldNumber);
  apply->add_option("--redshiftLightValue", s.redshiftLightValue, "Redshift lights' value 10011")
      ->capture_default_str()
      ->check(kFieldNumber);
  apply
      ->add_option_function<std::string>(
          "--bgPreviewSize", [&s](const std::string& v) { s.bgPreviewSize = PreviewSizeEntry(v); },
          "Texture preview of the background: default, 64 ... 8192, or the entry 7000-7008")
      ->check(CLI::IsMember(PreviewSizeChoices()));
  return Command{apply, [options] { return RunApply(*options); }};
}

}  // namespace headless
