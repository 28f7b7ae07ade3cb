// Dealing with what earlier applies left in a document: switching off the scene's lights,
// deleting the plug-in's objects and materials, hiding earlier groups.
#include <vector>

#include "manager/dialog.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

// The plug-in's materials, in the order in which clean-up removes them.
const String* const kPresetMaterialNames[] = {
    &kBackgroundSkyName,        &kEnvironmentSkyName,          &kReflectionSkyName,
    &kVrayEditorBackgroundName, &kIlluminatedCardMaterialName, &kFrameCardMaterialName,
};

}  // namespace

void SIBLDialog::SwitchOffLights(Document* doc, SceneObject* first, bool redshift) {
  const Int32 lightType = redshift ? kRedshiftLightType : kObjectLight;
  for (SceneObject* object = first; object; object = object->GetNext()) {
    if (object->GetType() == lightType) {
      doc->AddUndo(UndoType::kChange, object);
      object->SetEnabled(false);
    }
    if (SceneObject* child = object->GetDown()) SwitchOffLights(doc, child, redshift);
  }
}

void SIBLDialog::DeletePresetObjects(Document* doc) {
  if (!doc) return;
  // Deleting keeps no undo records: what is deleted here is freed at once.
  while (SceneObject* set = doc->SearchObject(kSetNullName)) {
    std::unique_ptr<SceneObject> removed = set->Remove();
    if (SceneObject* child = removed->GetDown()) DeleteHierarchy(doc, child);
  }
  for (const String* name : kPresetMaterialNames) {
    while (Material* material = doc->SearchMaterial(*name)) material->Remove();
  }
}

void SIBLDialog::DeleteHierarchy(Document* doc, SceneObject* object) {
  // The chain of siblings is walked in a loop, from the last one back, so that every object
  // is freed after its descendants and its following siblings without a call per sibling.
  std::vector<SceneObject*> chain;
  for (SceneObject* o = object; o; o = o->GetNext()) chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    SceneObject* current = *it;
    while (SceneObject* child = current->GetDown()) DeleteHierarchy(doc, child);
    current->Remove();
  }
}

void SIBLDialog::HidePresetObjects(Document* doc, SceneObject* first) {
  for (SceneObject* object = first; object; object = object->GetNext()) {
    if (object->GetName() == kSetNullName) {
      // Hiding the group hides everything in it; its members are left as they are.
      doc->AddUndo(UndoType::kChange, object);
      object->SetEditorMode(kModeOff);
      doc->AddUndo(UndoType::kChange, object);
      object->SetRenderMode(kModeOff);
      object->Message(kMessageUpdate);
    } else if (SceneObject* child = object->GetDown()) {
      HidePresetObjects(doc, child);
    }
  }
}

bool SIBLDialog::ClearPresetFromScene(Document* doc, Int32 renderer) {
  DeletePresetObjects(doc);
  if (renderer != kRendererRedshift || !redshiftInstalled) return true;
  const RenderSettings* renderSettings = doc ? doc->GetActiveRenderSettings() : nullptr;
  if (!renderSettings) return false;
  for (VideoPost* post = renderSettings->GetFirstVideoPost(); post; post = post->GetNext()) {
    if (post->GetType() == kRedshiftRenderEffectType) {
      post->Message(kMessageUpdate);
      return true;
    }
  }
  return false;
}

}  // namespace lumivane
