// A set on disk, the manager with that set as its current one, and an active document: the
// ground every scene-builder test stands on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/document.h"
#include "host/dump.h"
#include "host/faults.h"
#include "manager/dialog.h"
#include "scene/scene_names.h"
#include "temp_folder.h"

namespace scene_test {

using namespace lumivane;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

/// Half a turn, in the radians of the scene's rotations.
constexpr Float kPi = 3.141592653589793;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ConstructPresetRecords(g_presets, 1));
    PresetRecord& r = Record();
    r.folder = HostFilename::FromNative(folder_.path());
    r.name = "Test Set";
    r.bgfile = "bg.png";
    r.evfile = "env.hdr";
    r.reffile = "ref.hdr";
    r.evgamma = 1.5;
    r.refgamma = 2.2;
    r.hasSun = false;
    for (const char* image : {"bg.png", "env.hdr", "ref.hdr"}) WriteFile(image, "image");
    dialog_.currentPreset = 0;
    dialog_.presetCount = 1;
    SetActiveDocument(Document::Alloc());
    ResetSceneCounters();
  }
  void TearDown() override {
    SetActiveDocument(nullptr);
    g_presets.Reset();
  }

  PresetRecord& Record() { return g_presets[0]; }
  Document* Doc() { return GetActiveDocument(); }

  void WriteFile(const std::string& name, const std::string& content) {
    test_files::WriteFile(folder_ / name, content);
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).generic_string(); }

  static LightEntry Light(const char* name, Vector color = {}, Float multi = 0.0, Float u = 0.0,
                          Float v = 0.0) {
    LightEntry light;
    light.lightname = name;
    light.lightcolor = color;
    light.lightmulti = multi;
    light.lightu = u;
    light.lightv = v;
    return light;
  }
  void SetLights(const std::vector<LightEntry>& lights) {
    Record().lightCount = static_cast<Int32>(lights.size());
    Record().lights = NewBlock<LightEntry>(Record().lightCount);
    for (size_t i = 0; i < lights.size(); ++i) Record().lights[i] = lights[i];
  }
  void SetLightsmiths(const std::vector<LightsmithEntry>& entries) {
    Record().lightsmithCount = static_cast<Int32>(entries.size());
    Record().lightsmiths = NewBlock<LightsmithEntry>(Record().lightsmithCount);
    for (size_t i = 0; i < entries.size(); ++i) Record().lightsmiths[i] = entries[i];
  }

  /// A top-level object of the active document made for a test, with the given name and type.
  SceneObject* AddObject(const String& name, Int32 type = kObjectNull,
                         SceneObject* parent = nullptr, const SceneObject* pred = nullptr) {
    std::unique_ptr<SceneObject> object = SceneObject::Alloc(type);
    object->SetName(name);
    return Doc()->InsertObject(std::move(object), parent, pred);
  }
  Material* AddMaterial(const String& name) {
    std::unique_ptr<Material> material = Material::Alloc(kMaterialStandard);
    material->SetName(name);
    return Doc()->InsertMaterial(std::move(material));
  }

  test_files::TempFolder folder_{"lumivane-scene"};
  SIBLDialog dialog_;
};

/// The names of `parent`'s children in order (the document's top-level objects for null).
inline std::vector<std::string> ChildNames(const Document& doc, const SceneObject* parent) {
  std::vector<std::string> names;
  for (const auto& o : parent ? parent->Children() : doc.Objects()) {
    names.push_back(o->GetName().ToUtf8());
  }
  return names;
}

inline std::vector<std::string> MaterialNames(const Document& doc) {
  std::vector<std::string> names;
  for (const auto& m : doc.Materials()) names.push_back(m->GetName().ToUtf8());
  return names;
}

inline std::vector<Int32> TagTypes(const SceneObject& object) {
  std::vector<Int32> types;
  for (const auto& t : object.Tags()) types.push_back(t->GetType());
  return types;
}

/// The child of `parent` named `name`, or null.
inline SceneObject* Child(const SceneObject* parent, const std::string& name) {
  for (const auto& o : parent->Children()) {
    if (o->GetName().ToUtf8() == name) return o.get();
  }
  return nullptr;
}

/// The records of the last undo group as "NEWOBJ name" / "CHANGE name" lines, each with the
/// element's name as it is now (as it was when recorded, once the element is gone).
inline std::vector<std::string> LastUndoGroup(const Document& doc) {
  std::vector<std::string> lines;
  if (doc.UndoStack().empty()) return lines;
  for (const UndoRecord& r : doc.UndoStack().back().records) {
    const SceneElement* element = r.element.Get();
    lines.push_back(std::string(r.type == UndoType::kNewObject ? "NEWOBJ " : "CHANGE ") +
                    (element ? element->GetName() : r.elementName).ToUtf8());
  }
  return lines;
}

/// `all` without the names in `missing`, in the order of `all`.
inline Names Without(const Names& all, const Names& missing) {
  Names rest;
  std::copy_if(all.begin(), all.end(), std::back_inserter(rest), [&missing](const std::string& n) {
    return std::find(missing.begin(), missing.end(), n) == missing.end();
  });
  return rest;
}

/// One host fault of a test case: `skip` calls of the service pass, the next one fails.
struct Arming {
  host::faults::Fault fault;
  Int32 qualifier;
  Int32 skip = 0;
};

inline void ArmAll(const std::vector<Arming>& faults) {
  host::faults::Reset();
  for (const Arming& a : faults) host::faults::Arm(a.fault, a.skip, 1, a.qualifier);
}

/// The texts of the console's lines, in order.
inline Names ConsoleTexts() {
  Names texts;
  for (const host::ConsoleEntry& entry : host::ConsoleEntries()) {
    texts.push_back(entry.text.ToUtf8());
  }
  return texts;
}

template <typename T>
T ParamAs(const SceneElement& element, const ParamId& id) {
  const ParamValue* value = element.GetParameter(id);
  EXPECT_NE(value, nullptr) << "no parameter " << id.ToText() << " on "
                            << element.GetName().ToUtf8();
  if (!value || !std::holds_alternative<T>(*value)) return T{};
  return std::get<T>(*value);
}

}  // namespace scene_test
