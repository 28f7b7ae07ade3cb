// Applying the current set to the active document for the host's standard renderer.
#include "manager/dialog.h"
#include "scene/scene_build.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

// Applies the current set for the host's standard renderer. ApplyPresetStandard works inside one
// undo group: it switches the engine, turns off earlier lights and hides or deletes earlier set
// objects, then builds the "sIBL_Set" null. Under it go the information nulls, sky objects or
// spheres, their materials and tags, the sun, the preset lights or Lightsmith cards, and finally
// the turn to North. Sky objects are kept in an array that follows the order of the SkyPlan list,
// so the material loop that runs later finds each sky by the same index.
constexpr Int32 kStandardRenderEngine = 0;
constexpr Int32 kGlobalIlluminationType = 1021096;

constexpr Int32 kSphereRadius = 1110;
constexpr Int32 kReflectionSphereSwitch = 1113;
constexpr Int32 kBackgroundSphereTagType = 5612;
constexpr Int32 kBackgroundSphereTagSwitch = 1001;

// One of the three skies: its switch, image name, sky name and kind.
struct SkyPlan {
  bool on;
  // References to the preset's and the names' strings, so a SkyPlan must not outlive the record it
  // was built from.
  const String& image;
  const String& name;
  SkyKind kind;
};

// A sky object, or a sphere with its extras, named `name`; not yet in a document.
std::unique_ptr<SceneObject> MakeSky(const ManagerSettings& settings, SkyKind kind,
                                     const String& name) {
  const String what = (settings.useSpheres ? "sphere \"" : "sky object \"") + name + "\"";
  std::unique_ptr<SceneObject> sky =
      MadeOrTold(SceneObject::Alloc(settings.useSpheres ? kObjectSphere : kObjectSky), what);
  if (!sky) return nullptr;
  // Only spheres get a radius and extras: the background sphere gets tag 5612 with switch 1001 on,
  // the reflection sphere gets switch 1113 at 0, and the environment sphere gets only the radius.
  if (settings.useSpheres) {
    ParameterWrites writes(*sky, what);
    writes.Set(kSphereRadius, settings.sphereRadius);
    if (kind == kSkyBackground) {
      const String tagWhat =
          "tag " + String::FromInt(kBackgroundSphereTagType) + " on \"" + name + "\"";
      // A tag the host cannot make is reported and skipped; the sphere is returned without it.
      if (std::unique_ptr<Tag> tag = MadeOrTold(Tag::Alloc(kBackgroundSphereTagType), tagWhat)) {
        ParameterWrites(*tag, tagWhat).Set(kBackgroundSphereTagSwitch, Int32{1});
        sky->InsertTag(std::move(tag));
      }
    } else if (kind == kSkyReflection) {
      writes.Set(kReflectionSphereSwitch, Int32{0});
    }
  }
  sky->SetName(name);
  return sky;
}

}  // namespace

const PresetRecord* SIBLDialog::CurrentRecord() const {
  // A negative or past-the-end index gives null, and every step treats that as nothing to do.
  if (currentPreset < 0 || currentPreset >= g_presets.GetCount()) return nullptr;
  return &g_presets[currentPreset];
}

bool SIBLDialog::ApplyPresetStandard() {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  Document* doc = GetActiveDocument();
  if (!doc) return false;

  doc->StartUndo();
  SetStandardRenderEngine(doc);
  if (settings.lightsOff) SwitchOffLights(doc, doc->GetFirstObject(), false);
  if (settings.deleteEarlier) {
    DeletePresetObjects(doc);
  } else {
    HidePresetObjects(doc, doc->GetFirstObject());
  }

  if (SceneObject* setNull =
          InsertNull(doc, kSetNullName, nullptr, nullptr, ", so the set was not built")) {
    // Only chooses the wording of the console line if the preset null cannot be made.
    const bool skyObjectsWanted =
        preset->lightsmithCount == 0 && (settings.bgSky || settings.envSky || settings.refSky);
    SceneObject* presetNull =
        InsertNull(doc, preset->name, setNull, nullptr,
                   skyObjectsWanted ? ", so the information nulls and the sky objects were left out"
                                    : ", so the information nulls were left out");
    const SkyPlan skies[] = {
        {settings.bgSky, preset->bgfile, kBackgroundSkyName, kSkyBackground},
        {settings.envSky, preset->evfile, kEnvironmentSkyName, kSkyEnvironment},
        {settings.refSky, preset->reffile, kReflectionSkyName, kSkyReflection},
    };
    // An entry stays null when its sky is off, was not made, or was skipped for a Lightsmith set
    // or a missing preset null.
    SceneObject* skyObjects[3] = {};
    // Without the set's null the group gets no notes and no sky objects; what follows then
    // goes first under "sIBL_Set".
    if (presetNull) {
      InsertNull(doc, kStandardRendererNullName, setNull, nullptr);
      InsertNull(doc, kWarningNullName, setNull, nullptr);
      // Lightsmith sets light the scene with their cards instead of sky objects.
      for (int i = 0; i < 3 && preset->lightsmithCount == 0; ++i) {
        if (!skies[i].on) continue;
        std::unique_ptr<SceneObject> sky = MakeSky(settings, skies[i].kind, skies[i].name);
        if (!sky) continue;
        skyObjects[i] = doc->InsertObject(std::move(sky), setNull, presetNull);
        doc->AddUndo(UndoType::kNewObject, skyObjects[i]);
      }
    }
    for (int i = 0; i < 3; ++i) {
      // An empty image name skips both material and tags. Otherwise the material is made even when
      // its sky object is missing; only the tags need the object.
      if (!skies[i].on || skies[i].image.IsEmpty()) continue;
      Material* material = CreateSkyMaterial(doc, skies[i].image, skies[i].name, skies[i].kind);
      if (!skyObjects[i]) continue;
      if (material) AddSkyTextureTag(doc, material, skyObjects[i]);
      // The compositing tag is added even when the material failed.
      AddSkyCompositingTag(doc, skyObjects[i], skies[i].kind);
    }
    if (settings.createSun && preset->hasSun) CreateSunLight(doc, setNull, presetNull);
    // Runs whether or not the preset null exists, and with GI off it disables an existing GI
    // effect.
    SetGlobalIllumination(doc, settings.useGI);
    if (preset->lightCount > 0 && settings.createLights) {
      CreatePresetLights(doc, setNull, presetNull);
    }
    if (preset->lightsmithCount > 0) CreateLightsmithObjects(doc, setNull, presetNull);
    if (settings.rotateToNorth) RotateSetToNorth(doc, setNull);
  }

  doc->EndUndo();
  EventAdd();
  return true;
}

bool SIBLDialog::SetStandardRenderEngine(Document* doc) {
  RenderSettings* renderSettings = doc->GetActiveRenderSettings();
  if (!renderSettings) return true;
  HostContainer data = renderSettings->GetData();
  // The default makes an absent entry read as the standard engine, so nothing is written or
  // recorded then.
  if (data.GetInt32(kRenderEngineEntry, kStandardRenderEngine) != kStandardRenderEngine) {
    data.SetInt32(kRenderEngineEntry, kStandardRenderEngine);
    doc->AddUndo(UndoType::kChange, renderSettings);
    renderSettings->SetData(data, true);
    renderSettings->Message(kMessageUpdate);
    RefreshInterface();
  }
  return true;
}

void SIBLDialog::SetGlobalIllumination(Document* doc, bool on) {
  RenderSettings* renderSettings = doc->GetActiveRenderSettings();
  if (!renderSettings) {
    SiblDiagnostic("Lumivane: Error - could not obtain the active render data to set up GI.");
    return;
  }
  for (VideoPost* post = renderSettings->GetFirstVideoPost(); post; post = post->GetNext()) {
    if (post->GetType() != kGlobalIlluminationType) continue;
    doc->AddUndo(UndoType::kChange, post);
    if (on) {
      post->DelBit(kBitVideoPostDisabled);
    } else {
      post->SetBit(kBitVideoPostDisabled);
    }
    // Only the first GI effect found is changed.
    return;
  }
  // With GI off and no effect present there is nothing to disable, so none is added.
  if (!on) return;
  std::unique_ptr<VideoPost> post =
      MadeOrTold(VideoPost::Alloc(kGlobalIlluminationType), "global-illumination render effect");
  if (!post) return;
  doc->AddUndo(UndoType::kNewObject, renderSettings->InsertVideoPost(std::move(post)));
  renderSettings->Message(kMessageUpdate);
}

void SIBLDialog::RotateSetToNorth(Document* doc, SceneObject* setNull) {
  const PresetRecord* preset = CurrentRecord();
  // A Lightsmith set has no sky objects to turn towards its North.
  if (!preset || preset->lightsmithCount > 0) return;
  // North is a fraction of a turn: 0.75 gives (0.5 × 2π) − π = 0, 0.5 gives −π/2 and 0.25 gives
  // −π.
  const Float heading = (preset->north - 0.25) * kTwoPi - kPi;
  doc->AddUndo(UndoType::kChange, setNull);
  setNull->SetRelRot(Vector{heading, 0.0, 0.0});
  setNull->Message(kMessageUpdate);
}

}  // namespace lumivane
