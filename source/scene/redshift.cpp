// Applying the current set to the active document for Redshift: Redshift as the render engine
// with its render effect switched on, dome lights for the set's images, Redshift lights for
// the sun and the light entries, and the same group, names and cards as the standard road.
#include "library/paths.h"
#include "manager/dialog.h"
#include "scene/lights.h"
#include "scene/scene_build.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

/// The render effect's parameter that takes the global-illumination option (Int32 1 or 0).
constexpr Int32 kRenderEffectGlobalIllumination = 60007;

// The dome light's texture parameter: the path (text) inside the texture of Redshift's own
// data type.
constexpr Int32 kTexturePathDataType = 1036765;
constexpr Int32 kStringDataType = 130;
const ParamId kDomeTexturePath(ParamLevel{12000, kTexturePathDataType, kRedshiftLightType},
                               ParamLevel{1000, kStringDataType, 0});

// Light parameters.
constexpr Int32 kLightType = 10000;
constexpr Int32 kLightColor = 11000;
constexpr Int32 kLightIntensity = 11004;
constexpr Int32 kLightParam10009 = 10009;
constexpr Int32 kLightParam10011 = 10011;

// Light types.
constexpr Int32 kLightTypeSun = 0;
constexpr Int32 kLightTypePoint = 1;
constexpr Int32 kLightTypeSpot = 2;
constexpr Int32 kLightTypeDome = 4;

// Redshift's light intensities are physical: the set's multipliers are scaled up by kind.
constexpr Float kSpotIntensityFactor = 500000.0;
constexpr Float kPointIntensityFactor = 1000000.0;

// Dome light parameters.
constexpr Int32 kDomeParam12004 = 12004;
constexpr Int32 kDomeMultiplier = 12024;
constexpr Int32 kDomeGamma = 12002;
// Parameters that the environment dome sets to 1.0 and the other domes to 0.0.
constexpr Int32 kDomeEnvironmentSwitches[] = {10005, 10007, 10028, 10029, 10031, 10035};
// Set to 1.0 on the reflection dome only.
constexpr Int32 kDomeReflectionSwitch = 10034;

// What tells the three domes apart.
struct DomePlan {
  const String& name;
  const String& image;
  Int32 param12004;
  Int32 param10009;
  bool hasMultiplier;  // 12024 and 12002; the background dome has neither
  Float multiplier;
  Float gamma;
  Float environmentSwitch;
  Float reflectionSwitch;
};

DomePlan PlanDome(const PresetRecord& preset, SkyKind kind) {
  switch (kind) {
    case kSkyEnvironment:
      return {kEnvironmentSkyName, preset.evfile,  0,   1,  true,
              preset.evmulti,      preset.evgamma, 1.0, 0.0};
    case kSkyReflection:
      return {kReflectionSkyName, preset.reffile,  0,   0,  true,
              preset.refmulti,    preset.refgamma, 0.0, 1.0};
    case kSkyBackground:
      break;
  }
  return {kBackgroundSkyName, preset.bgfile, 1, 0, false, 0.0, 0.0, 0.0, 0.0};
}

// A new Redshift light named `name` with the values that the sun and the preset lights both
// get; null when the host cannot make one.
std::unique_ptr<SceneObject> MakeRedshiftLight(const String& name, Int32 type, const Vector& color,
                                               Float intensity, Float value10011) {
  const String what = "Redshift light \"" + name + "\"";
  std::unique_ptr<SceneObject> light = MadeOrTold(SceneObject::Alloc(kRedshiftLightType), what);
  if (!light) return nullptr;
  light->SetName(name);
  ParameterWrites writes(*light, what);
  writes.Set(kLightType, type);
  writes.Set(kLightColor, color);
  writes.Set(kLightIntensity, intensity);
  writes.Set(kLightParam10009, Int32{1});
  writes.Set(kLightParam10011, value10011);
  return light;
}

}  // namespace

bool SIBLDialog::ApplyPresetRedshift() {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  Document* doc = GetActiveDocument();
  if (!doc) return false;

  doc->StartUndo();
  const bool engineSet = SetRedshiftRenderEngine(doc);
  if (settings.lightsOff) SwitchOffLights(doc, doc->GetFirstObject(), true);
  if (settings.deleteEarlier) {
    DeletePresetObjects(doc);
  } else {
    HidePresetObjects(doc, doc->GetFirstObject());
  }

  if (SceneObject* setNull =
          InsertNull(doc, kSetNullName, nullptr, nullptr, ", so the set was not built")) {
    SceneObject* presetNull =
        InsertNull(doc, preset->name, setNull, nullptr, ", so the information nulls were left out");
    // Without the set's null the group gets no notes; what follows then goes first under
    // "sIBL_Set".
    if (presetNull) {
      InsertNull(doc, kRedshiftNullName, setNull, nullptr);
      InsertNull(doc, kWarningNullName, setNull, nullptr);
    }
    // Lightsmith sets light the scene with their cards instead of domes.
    if (preset->lightsmithCount == 0) {
      if (settings.bgSky) CreateDomeLight(doc, setNull, presetNull, kSkyBackground);
      if (settings.envSky) CreateDomeLight(doc, setNull, presetNull, kSkyEnvironment);
      if (settings.refSky) CreateDomeLight(doc, setNull, presetNull, kSkyReflection);
    }
    if (settings.createSun && preset->hasSun) CreateRedshiftSun(doc, setNull, presetNull);
    if (preset->lightCount > 0 && settings.createLights) {
      CreateRedshiftLights(doc, setNull, presetNull);
    }
    if (preset->lightsmithCount > 0) CreateLightsmithObjects(doc, setNull, presetNull);
    if (settings.rotateToNorth) RotateSetToNorth(doc, setNull);
  }

  doc->EndUndo();
  EventAdd();
  return engineSet;
}

bool SIBLDialog::SetRedshiftRenderEngine(Document* doc) {
  RenderSettings* renderSettings = doc->GetActiveRenderSettings();
  if (!renderSettings) {
    SiblDiagnostic("Lumivane: Error - could not obtain the active render data to set up Redshift.");
    return false;
  }
  HostContainer data = renderSettings->GetData();
  if (data.GetInt32(kRenderEngineEntry) != kRedshiftRenderEffectType) {
    data.SetInt32(kRenderEngineEntry, kRedshiftRenderEffectType);
    doc->AddUndo(UndoType::kChange, renderSettings);
    renderSettings->SetData(data, true);
  }

  VideoPost* effect = renderSettings->GetFirstVideoPost();
  while (effect && effect->GetType() != kRedshiftRenderEffectType) effect = effect->GetNext();
  if (effect) {
    if (effect->GetBit(kBitVideoPostDisabled)) {
      doc->AddUndo(UndoType::kChange, effect);
      effect->DelBit(kBitVideoPostDisabled);
    }
  } else {
    std::unique_ptr<VideoPost> made =
        MadeOrTold(VideoPost::Alloc(kRedshiftRenderEffectType), "Redshift render effect",
                   ", so the global-illumination option was not set");
    // The engine is switched all the same; Redshift then renders with its own defaults.
    if (!made) return true;
    effect = renderSettings->InsertVideoPost(std::move(made));
    doc->AddUndo(UndoType::kNewObject, effect);
    EventAdd();
  }

  doc->AddUndo(UndoType::kChange, effect);
  ParameterWrites(*effect, "Redshift render effect")
      .Set(kRenderEffectGlobalIllumination, Int32{settings.useGI ? 1 : 0});
  renderSettings->Message(kMessageUpdate);
  RefreshInterface();
  return true;
}

bool SIBLDialog::CreateDomeLight(Document* doc, SceneObject* setNull, SceneObject* presetNull,
                                 SkyKind kind) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  const DomePlan plan = PlanDome(*preset, kind);
  const String what = "dome light \"" + plan.name + "\"";
  std::unique_ptr<SceneObject> dome = MadeOrTold(SceneObject::Alloc(kRedshiftLightType), what);
  if (!dome) return false;
  ParameterWrites writes(*dome, what);
  writes.Set(kLightType, kLightTypeDome);

  // The file's existence is not tested: the dome names its image even before the image is
  // there. A name that leads out of the set's folder leaves the dome without an image.
  const HostFilename image =
      plan.image.IsEmpty() ? preset->folder : JoinSetFile(preset->folder, plan.image);
  if (!dome->SetParameter(kDomeTexturePath, image.GetString())) {
    SiblDiagnostic("Failed to write Texture.Path component in RS DomeLight.");
    return false;
  }

  dome->SetName(plan.name);
  writes.Set(kDomeParam12004, plan.param12004);
  writes.Set(kLightParam10009, plan.param10009);
  if (plan.hasMultiplier) {
    writes.Set(kDomeMultiplier, plan.multiplier);
    writes.Set(kDomeGamma, plan.gamma);
  }
  for (const Int32 id : kDomeEnvironmentSwitches) writes.Set(id, plan.environmentSwitch);
  writes.Set(kDomeReflectionSwitch, plan.reflectionSwitch);
  dome->SetRelRot(Vector{kPi, 0.0, 0.0});

  SceneObject* inserted = doc->InsertObject(std::move(dome), setNull, presetNull);
  doc->AddUndo(UndoType::kNewObject, inserted);
  EventAdd();
  return true;
}

bool SIBLDialog::CreateRedshiftSun(Document* doc, SceneObject* setNull, SceneObject* presetNull) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  std::unique_ptr<SceneObject> sun = MakeRedshiftLight(kSunName, kLightTypeSun, preset->suncolor,
                                                       preset->sunmulti, settings.redshiftSunValue);
  if (!sun) return false;
  // Placed while still outside the document, so the insertion's record covers it.
  const LightPlacement placement = PlaceFromImage(preset->sunu, preset->sunv);
  sun->SetRelRot(Vector{placement.heading, placement.pitch, 0.0});
  sun->SetRelPos(placement.position);
  doc->AddUndo(UndoType::kNewObject, doc->InsertObject(std::move(sun), setNull, presetNull));
  return true;
}

bool SIBLDialog::CreateRedshiftLights(Document* doc, SceneObject* setNull,
                                      SceneObject* presetNull) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  const bool spots = settings.lightKind == kLightKindSpot;
  bool madeAny = false;
  for (Int32 i = 0; i < preset->lightCount; ++i) {
    const LightEntry& entry = preset->lights[i];
    std::unique_ptr<SceneObject> light = MakeRedshiftLight(
        entry.lightname, spots ? kLightTypeSpot : kLightTypePoint, entry.lightcolor,
        entry.lightmulti * (spots ? kSpotIntensityFactor : kPointIntensityFactor),
        settings.redshiftLightValue);
    if (!light) continue;
    const LightPlacement placement = PlaceFromImage(entry.lightu, entry.lightv);
    // A point light shines every way; only a spot needs turning towards the set.
    if (spots) light->SetRelRot(Vector{placement.heading, placement.pitch, 0.0});
    light->SetRelPos(placement.position);
    light->Message(kMessageUpdate);
    doc->AddUndo(UndoType::kNewObject, doc->InsertObject(std::move(light), setNull, presetNull));
    madeAny = true;
  }
  return madeAny;
}

}  // namespace lumivane
