// The set's sun and its light entries as lights under the "sIBL_Set" group, each aimed from
// the point of the set's images that the set names for it.
#include <cmath>

#include "manager/dialog.h"
#include "scene/lights.h"
#include "scene/scene_build.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

// Light parameters.
constexpr Int32 kLightColor = 90000;
constexpr Int32 kLightBrightness = 90001;
constexpr Int32 kLightType = 90002;
constexpr Int32 kLightParam90003 = 90003;
constexpr Int32 kLightParam90003Value = 2;

// Light types.
constexpr Int32 kLightTypeOmni = 0;
constexpr Int32 kLightTypeSpot = 1;
constexpr Int32 kLightTypeSun = 3;

// A new light named `name` of `type` (the sun or a preset light), not yet in a document; null
// when the host cannot make one.
std::unique_ptr<SceneObject> MakeLight(const String& name, Int32 type, Float brightness,
                                       const Vector& color) {
  const String what = "light \"" + name + "\"";
  std::unique_ptr<SceneObject> light = MadeOrTold(SceneObject::Alloc(kObjectLight), what);
  if (!light) return nullptr;
  light->SetName(name);
  ParameterWrites writes(*light, what);
  writes.Set(kLightType, type);
  // The sun gets 90003 right after its type, a preset light last.
  const bool sun = type == kLightTypeSun;
  if (sun) writes.Set(kLightParam90003, kLightParam90003Value);
  writes.Set(kLightBrightness, brightness);
  writes.Set(kLightColor, color);
  if (!sun) writes.Set(kLightParam90003, kLightParam90003Value);
  return light;
}

}  // namespace

LightPlacement PlaceFromImage(Float u, Float v) {
  LightPlacement placement;
  placement.heading = kPi - (u + 0.25) * kTwoPi;
  placement.pitch = (kHalfPi - kPi * v) * (-1.0);
  placement.position = Vector{0.0, std::sin(placement.pitch) * kLightDistance * (-1.0), 0.0};
  return placement;
}

bool SIBLDialog::CreateSunLight(Document* doc, SceneObject* setNull, SceneObject* presetNull) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  std::unique_ptr<SceneObject> made =
      MakeLight(kSunName, kLightTypeSun, preset->sunmulti, preset->suncolor);
  if (!made) return false;
  SceneObject* sun = doc->InsertObject(std::move(made), setNull, presetNull);
  doc->AddUndo(UndoType::kNewObject, sun);
  const LightPlacement placement = PlaceFromImage(preset->sunu, preset->sunv);
  doc->AddUndo(UndoType::kChange, sun);
  sun->SetRelRot(Vector{placement.heading, placement.pitch, 0.0});
  doc->AddUndo(UndoType::kChange, sun);
  sun->SetRelPos(placement.position);
  sun->Message(kMessageUpdate);
  return true;
}

bool SIBLDialog::CreatePresetLights(Document* doc, SceneObject* setNull, SceneObject* presetNull) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return false;
  const bool spots = settings.lightKind == kLightKindSpot;
  bool madeAny = false;
  for (Int32 i = 0; i < preset->lightCount; ++i) {
    const LightEntry& entry = preset->lights[i];
    std::unique_ptr<SceneObject> made =
        MakeLight(entry.lightname, spots ? kLightTypeSpot : kLightTypeOmni, entry.lightmulti,
                  entry.lightcolor);
    if (!made) continue;
    SceneObject* light = doc->InsertObject(std::move(made), setNull, presetNull);
    doc->AddUndo(UndoType::kNewObject, light);
    const LightPlacement placement = PlaceFromImage(entry.lightu, entry.lightv);
    // An omni light shines every way; only a spot needs turning towards the set.
    if (spots) {
      doc->AddUndo(UndoType::kChange, light);
      light->SetRelRot(Vector{placement.heading, placement.pitch, 0.0});
    }
    doc->AddUndo(UndoType::kChange, light);
    light->SetRelPos(placement.position);
    light->Message(kMessageUpdate);
    madeAny = true;
  }
  return madeAny;
}

}  // namespace lumivane
