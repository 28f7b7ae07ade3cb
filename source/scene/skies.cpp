// The sky materials that carry a set's three images, and the tags that put them on the skies.
#include <iterator>

#include "library/paths.h"
#include "manager/dialog.h"
#include "scene/scene_build.h"

namespace lumivane {
namespace {

// Bitmap shader settings.
constexpr Int32 kShaderFile = 1000;
constexpr Int32 kShaderGamma = 2011;

// Material settings that link a shader, and the background's texture preview size.
constexpr Int32 kMaterialColorShader = 8000;
constexpr Int32 kMaterialLuminanceShader = 8002;
constexpr Int32 kMaterialPreviewSize = 500;

// Texture-tag parameters.
constexpr Int32 kTextureTagProjection = 1004;
constexpr Int32 kTextureTagProjectionSpherical = 0;
constexpr Int32 kTextureTagMirror = 1014;
constexpr Float kTextureTagMirrored = -1.0;

constexpr Int32 kCompositingTagType = 5637;

/// Parameter 500 for each entry of the preview-size combo box, from kPreviewSizeDefault on:
/// 0 leaves the host's default, n asks for 2^n by 2^n pixels.
constexpr Int32 kPreviewSizeExponents[] = {0, 6, 7, 8, 9, 10, 11, 12, 13};
static_assert(std::size(kPreviewSizeExponents) == kPreviewSizeLast - kPreviewSizeDefault + 1);

Int32 PreviewSizeParameter(Int32 entry) {
  if (entry < kPreviewSizeDefault || entry > kPreviewSizeLast) return 0;
  return kPreviewSizeExponents[entry - kPreviewSizeDefault];
}

/// A compositing-tag switch and its value for background, environment and reflection; -1
/// leaves the switch at the host's default.
struct CompositingSwitch {
  Int32 id;
  Int32 background;
  Int32 environment;
  Int32 reflection;
};

// clang-format off
constexpr CompositingSwitch kCompositingSwitches[] = {
    // id   background  environment  reflection
    {1000,  0,          0,           0},
    {1001,  0,          0,           0},
    {1002,  1,          0,           0},
    {1003,  1,          0,           1},
    {1017,  0,          1,           0},
    {1127,  1,          0,           0},
    {1128,  0,          -1,          1},
    {1129,  1,          -1,          0},
    {1142,  1,          -1,          0},
};
// clang-format on

}  // namespace

Material* SIBLDialog::CreateSkyMaterial(Document* doc, String imageName, String materialName,
                                        SkyKind kind) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return nullptr;
  const String what = "sky material \"" + materialName + "\"";
  std::unique_ptr<Material> material = MadeOrTold(Material::Alloc(kMaterialStandard), what);
  if (!material) return nullptr;
  material->SetName(materialName);
  const bool lighting = kind == kSkyEnvironment;
  material->SetChannelState(kChannelColor, !lighting);
  material->SetChannelState(kChannelLuminance, lighting);
  material->SetChannelState(kChannelSpecular, false);

  std::unique_ptr<Shader> shader = Shader::Alloc(kShaderBitmap);
  if (!shader) {
    ReportLeftOut(what, "the host could not create its bitmap shader.");
    return nullptr;
  }
  // A missing image (or a name that leads outside the set) leaves the shader without a file;
  // the material is made all the same, so that the set can be mended on disk later.
  const HostFilename path = JoinSetFile(preset->folder, imageName);
  if (GeFExist(path)) shader->GetSettings().SetFilename(kShaderFile, path);
  switch (kind) {
    case kSkyEnvironment:
      shader->GetSettings().SetFloat(kShaderGamma, preset->evgamma);
      shader->Message(kMessageUpdate);
      material->GetSettings().SetLink(kMaterialLuminanceShader, shader.get());
      break;
    case kSkyReflection:
      shader->GetSettings().SetFloat(kShaderGamma, preset->refgamma);
      shader->Message(kMessageUpdate);
      material->GetSettings().SetLink(kMaterialColorShader, shader.get());
      break;
    case kSkyBackground:
      shader->Message(kMessageUpdate);
      material->GetSettings().SetLink(kMaterialColorShader, shader.get());
      ParameterWrites(*material, what)
          .Set(kMaterialPreviewSize, PreviewSizeParameter(settings.bgPreviewSize));
      break;
  }
  material->InsertShader(std::move(shader));
  material->Message(kMessageUpdate);

  Material* inserted = doc->InsertMaterial(std::move(material), nullptr);
  doc->AddUndo(UndoType::kNewObject, inserted);
  inserted->Update(true, true);
  return inserted;
}

bool SIBLDialog::AddSkyTextureTag(Document* doc, Material* material, SceneObject* sky) {
  const String what = "texture tag on \"" + sky->GetName() + "\"";
  std::unique_ptr<Tag> tag = MadeOrTold(Tag::Alloc(kTagTexture), what);
  if (!tag) return false;
  tag->SetMaterial(material);
  ParameterWrites writes(*tag, what);
  writes.Set(kTextureTagProjection, kTextureTagProjectionSpherical);
  writes.Set(kTextureTagMirror, kTextureTagMirrored);
  doc->AddUndo(UndoType::kChange, sky);
  sky->InsertTag(std::move(tag));
  sky->Message(kMessageUpdate);
  return true;
}

bool SIBLDialog::AddSkyCompositingTag(Document* doc, SceneObject* sky, SkyKind kind) {
  const String what = "compositing tag on \"" + sky->GetName() + "\"";
  std::unique_ptr<Tag> tag = MadeOrTold(Tag::Alloc(kCompositingTagType), what);
  if (!tag) return false;
  ParameterWrites writes(*tag, what);
  for (const CompositingSwitch& s : kCompositingSwitches) {
    const Int32 value = kind == kSkyBackground    ? s.background
                        : kind == kSkyEnvironment ? s.environment
                                                  : s.reflection;
    if (value >= 0) writes.Set(s.id, value);
  }
  doc->AddUndo(UndoType::kChange, sky);
  sky->InsertTag(std::move(tag));
  sky->Message(kMessageUpdate);
  return true;
}

}  // namespace lumivane
