// Lightsmith cards: for every Lightsmith entry of the current set, the card object and its
// frame taken from the entry's scene files, with card materials.
#include "host/scenefile.h"
#include "library/paths.h"
#include "manager/dialog.h"
#include "scene/scene_build.h"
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

// A bitmap shader that shows the file at `path` when a file is there, else none; null, and a
// console line naming `what`, when the host cannot make one. `linked` tells whether it got
// the file.
std::unique_ptr<Shader> MakeBitmapShader(const HostFilename& path, const String& what,
                                         bool* linked) {
  std::unique_ptr<Shader> shader = MadeOrTold(Shader::Alloc(kShaderBitmap), what);
  *linked = false;
  if (!shader || !GeFExist(path)) return shader;
  shader->GetSettings().SetFilename(kShaderFile, path);
  shader->Message(kMessageUpdate);
  *linked = true;
  return shader;
}

// How the console names a Lightsmith entry: by its name, or by its place when it has none.
String EntryWhat(const LightsmithEntry& entry, Int32 index) {
  if (entry.lsname.IsEmpty()) {
    return "Lightsmith " + String::FromInt(index + 1);
  }
  return "Lightsmith \"" + entry.lsname + "\"";
}

// Brings the first object of the scene file `fileName` of the set in `folder` under `group`
// and gives it its card material. A file that is missing, is no scene, lies outside the set
// or holds no object leaves this half of the card out, and the console says which and why;
// an entry that names no file asks for no half.
void PlaceCardObject(SIBLDialog& dialog, Document* doc, SceneObject* group,
                     const HostFilename& folder, const String& fileName, LightsmithCardKind kind,
                     const LightsmithEntry& entry, const String& entryWhat) {
  if (fileName.IsEmpty()) return;
  const String half = (kind == kCardIlluminated ? "card object of " : "card frame of ") + entryWhat;
  const HostFilename path = JoinSetFile(folder, fileName);
  if (path.IsEmpty()) {
    ReportLeftOut(half, "\"" + fileName + "\" names no file in the set's folder.");
    return;
  }
  String error;
  const std::unique_ptr<Document> loaded = LoadDocument(path, kSceneFilterObjects, &error);
  if (!loaded) {
    ReportLeftOut(half, error + ".");
    return;
  }
  SceneObject* first = loaded->GetFirstObject();
  if (!first) {
    ReportLeftOut(half, "scene file \"" + path.GetString() + "\" holds no object.");
    return;
  }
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
      ReportLeftOut("Redshift material for the card \"" + card->GetName() + "\"",
                    error.GetMessage());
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
    const String entryWhat = EntryWhat(entry, i);
    SceneObject* group = InsertNull(doc, kLightsmithNullName, setNull, presetNull,
                                    ", so " + entryWhat + " was left out");
    if (!group) continue;
    PlaceCardObject(*this, doc, group, preset->folder, entry.lsobjectfile, kCardIlluminated, entry,
                    entryWhat);
    PlaceCardObject(*this, doc, group, preset->folder, entry.lsframefile, kCardFrame, entry,
                    entryWhat);
    EventAdd();
  }
}

void SIBLDialog::CreateLightsmithMaterial(Document* doc, SceneObject* card, LightsmithCardKind kind,
                                          LightsmithEntry entry) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return;
  const String cardWhat = "the card \"" + card->GetName() + "\"";
  std::unique_ptr<Material> material =
      MadeOrTold(Material::Alloc(kMaterialStandard), "material for " + cardWhat);
  if (!material) return;
  if (kind == kCardIlluminated) {
    material->SetName(kIlluminatedCardMaterialName);
    material->SetChannelState(kChannelColor, true);
    material->SetChannelState(kChannelLuminance, true);
    material->SetChannelState(kChannelSpecular, false);
    const bool masked = !entry.lsmaskfile.IsEmpty();
    if (masked) material->SetChannelState(kChannelAlpha, true);

    bool imageLinked = false;
    std::unique_ptr<Shader> image = MakeBitmapShader(JoinSetFile(preset->folder, entry.lsfile),
                                                     "image shader for " + cardWhat, &imageLinked);
    if (imageLinked) {
      image->GetSettings().SetInt32(kShaderSampling, kShaderSamplingValue);
      material->GetSettings().SetLink(kMaterialLuminanceShader, image.get());
    }
    std::unique_ptr<Shader> mask;
    if (masked) {
      bool maskLinked = false;
      mask = MakeBitmapShader(JoinSetFile(preset->folder, entry.lsmaskfile),
                              "mask shader for " + cardWhat, &maskLinked);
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

  InsertCardMaterial(doc, card, std::move(material));
}

void InsertCardMaterial(Document* doc, SceneObject* card, std::unique_ptr<Material> material) {
  Material* inserted = doc->InsertMaterial(std::move(material), nullptr);
  doc->AddUndo(UndoType::kNewObject, inserted);
  inserted->Update(true, true);
  const String what = "texture tag on the card \"" + card->GetName() + "\"";
  std::unique_ptr<Tag> tag =
      MadeOrTold(Tag::Alloc(kTagTexture), what,
                 ", so its material \"" + inserted->GetName() + "\" is on no object");
  if (!tag) return;
  tag->SetMaterial(inserted);
  ParameterWrites(*tag, what).Set(kTextureTagProjection, kTextureTagProjectionUvw);
  doc->AddUndo(UndoType::kChange, card);
  card->InsertTag(std::move(tag));
  card->Message(kMessageUpdate);
}

}  // namespace lumivane
