// Lightsmith cards: for every Lightsmith entry of the current set, the card object and its
// frame taken from the entry's scene files, with card materials.
#include "host/scenefile.h"
#include "library/paths.h"
#include "manager/dialog.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

// Bitmap shader settings.
constexpr Int32 kShaderFile = 1000;
constexpr Int32 kShaderSampling = 2017;
constexpr Int32 kShaderSamplingValue = 2;

// Material settings.
constexpr Int32 kMaterialBrightness = 1112;
constexpr Int32 kMaterialColor = 2100;
constexpr Int32 kMaterialLuminanceShader = 8002;
constexpr Int32 kMaterialAlphaShader = 8007;

constexpr Int32 kTextureTagProjection = 1004;
constexpr Int32 kTextureTagProjectionUvw = 6;

// A bitmap shader that shows the file at `path` when a file is there, else none; null when
// the host cannot make one. `linked` tells whether it got the file.
std::unique_ptr<Shader> MakeBitmapShader(const HostFilename& path, bool* linked) {
  std::unique_ptr<Shader> shader = Shader::Alloc(kShaderBitmap);
  *linked = false;
  if (!shader || !GeFExist(path)) return shader;
  shader->GetSettings().SetFilename(kShaderFile, path);
  shader->Message(kMessageUpdate);
  *linked = true;
  return shader;
}

// Brings the first object of the scene file `fileName` of the set in `folder` under `group`
// and gives it its card material. A file that is missing, is no scene, lies outside the set
// or holds no object leaves this half of the card out.
void PlaceCardObject(SIBLDialog& dialog, Document* doc, SceneObject* group,
                     const HostFilename& folder, const String& fileName, LightsmithCardKind kind,
                     const LightsmithEntry& entry) {
  const HostFilename path = JoinSetFile(folder, fileName);
  if (path.IsEmpty()) return;
  const std::unique_ptr<Document> loaded = LoadDocument(path, kSceneFilterObjects);
  if (!loaded) return;
  SceneObject* first = loaded->GetFirstObject();
  if (!first) return;
  // The card gets its own material below; the one it was saved with is not loaded anyway.
  if (Tag* texture = first->GetTag(kTagTexture)) texture->Remove();
  SceneObject* card = doc->InsertObject(first->Remove(), group, nullptr);
  doc->AddUndo(UndoType::kNewObject, card);
  HostFilename name = HostFilename(fileName).GetFile();
  name.ClearSuffix();
  card->SetName(name.GetString());
  const Float scale = dialog.settings.lightsmithScale * entry.lsmulti;
  card->SetRelScale(Vector{scale, scale, scale});
  if (dialog.settings.renderer == kRendererStandard) {
    dialog.CreateLightsmithMaterial(doc, card, kind, entry);
  } else if (dialog.settings.renderer == kRendererRedshift && dialog.redshiftInstalled) {
    // The set is applied all the same; the console tells why this card came out without its
    // material.
    if (const Error error = dialog.CreateLightsmithNodeMaterial(doc, card, kind, entry)) {
      SiblDiagnostic("Lumivane: no Redshift material for the card \"" + card->GetName() +
                     "\": " + error.GetMessage());
    }
  }
  // With Redshift chosen but not installed the card stays without a material.
  card->Message(kMessageUpdate);
}

}  // namespace

void SIBLDialog::CreateLightsmithObjects(Document* doc, SceneObject* setNull,
                                         SceneObject* presetNull) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return;
  for (Int32 i = 0; i < preset->lightsmithCount; ++i) {
    const LightsmithEntry& entry = preset->lightsmiths[i];
    std::unique_ptr<SceneObject> null = SceneObject::Alloc(kObjectNull);
    if (!null) continue;
    SceneObject* group = doc->InsertObject(std::move(null), setNull, presetNull);
    doc->AddUndo(UndoType::kNewObject, group);
    group->SetName(kLightsmithNullName);
    PlaceCardObject(*this, doc, group, preset->folder, entry.lsobjectfile, kCardIlluminated, entry);
    PlaceCardObject(*this, doc, group, preset->folder, entry.lsframefile, kCardFrame, entry);
    EventAdd();
  }
}

void SIBLDialog::CreateLightsmithMaterial(Document* doc, SceneObject* card, LightsmithCardKind kind,
                                          LightsmithEntry entry) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return;
  std::unique_ptr<Material> material = Material::Alloc(kMaterialStandard);
  if (!material) return;
  if (kind == kCardIlluminated) {
    material->SetName(kIlluminatedCardMaterialName);
    material->SetChannelState(kChannelColor, true);
    material->SetChannelState(kChannelLuminance, true);
    material->SetChannelState(kChannelSpecular, false);
    const bool masked = !entry.lsmaskfile.IsEmpty();
    if (masked) material->SetChannelState(kChannelAlpha, true);

    bool imageLinked = false;
    std::unique_ptr<Shader> image =
        MakeBitmapShader(JoinSetFile(preset->folder, entry.lsfile), &imageLinked);
    if (imageLinked) {
      image->GetSettings().SetInt32(kShaderSampling, kShaderSamplingValue);
      material->GetSettings().SetLink(kMaterialLuminanceShader, image.get());
    }
    std::unique_ptr<Shader> mask;
    if (masked) {
      bool maskLinked = false;
      mask = MakeBitmapShader(JoinSetFile(preset->folder, entry.lsmaskfile), &maskLinked);
      if (maskLinked) material->GetSettings().SetLink(kMaterialAlphaShader, mask.get());
    }
    material->GetSettings().SetVector(kMaterialColor, entry.lscolor);
    material->GetSettings().SetFloat(kMaterialBrightness, entry.lsmulti);
    // A shader without a file is kept all the same: the material owns what it was given.
    material->InsertShader(std::move(image));
    material->InsertShader(std::move(mask));
    material->Message(kMessageUpdate);
  } else {
    material->SetName(kFrameCardMaterialName);
    material->SetChannelState(kChannelColor, true);
    material->SetChannelState(kChannelSpecular, true);
    material->SetChannelState(kChannelLuminance, false);
    material->GetSettings().SetVector(kMaterialColor, entry.lsframecolor);
    material->Message(kMessageUpdate);
  }

  Material* inserted = doc->InsertMaterial(std::move(material), nullptr);
  doc->AddUndo(UndoType::kNewObject, inserted);
  inserted->Update(true, true);
  std::unique_ptr<Tag> tag = Tag::Alloc(kTagTexture);
  if (!tag) return;
  tag->SetMaterial(inserted);
  tag->SetParameter(kTextureTagProjection, kTextureTagProjectionUvw);
  doc->AddUndo(UndoType::kChange, card);
  card->InsertTag(std::move(tag));
  card->Message(kMessageUpdate);
}

}  // namespace lumivane
