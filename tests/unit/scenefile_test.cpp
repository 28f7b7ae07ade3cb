// Scene files, and the tree and JSON dumps of a document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "host/dump.h"
#include "host/faults.h"
#include "host/scenefile.h"
#include "temp_folder.h"

namespace {

using namespace host;
namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Each test gets its own temporary folder. Write puts text there and returns the file's host name,
// ready for LoadDocument. Path names a file without creating it, and Read returns a file's raw
// text.
class SceneFiles : public ::testing::Test {
 protected:
  HostFilename Write(const std::string& name, const std::string& text) {
    test_files::WriteFile(folder_ / name, text);
    return HostFilename::FromNative(folder_ / name);
  }
  // Save targets and the missing-file case use this form, because the file must not exist
  // beforehand.
  HostFilename Path(const std::string& name) { return HostFilename::FromNative(folder_ / name); }
  std::string Read(const std::string& name) { return test_files::ReadFile(folder_ / name); }

  // A document with one of everything the format keeps.
  static std::unique_ptr<Document> Sample() {
    // The sample has a null at the top and a disabled sphere child, a material with a linked
    // bitmap shader, and a plain second material. It also has two tags, render-settings entries
    // and a disabled video post.
    auto doc = Document::Alloc();
    auto set = SceneObject::Alloc(kObjectNull);
    set->SetName("sIBL_Set");
    set->SetRelRot(Vector{-1.5, 0, 0});
    set->SetEditorMode(kModeOff);
    SceneObject* top = doc->InsertObject(std::move(set), nullptr, nullptr);
    auto sky = SceneObject::Alloc(kObjectSphere);
    sky->SetName("sIBL_BGSky");
    // A whole number stored as Float lets the round trip show that it does not come back as an
    // integer.
    sky->SetParameter(1110, 5000.0);
    sky->SetParameter(1113, Int32{0});
    // A two-level id is written in the dump as "12000.1000".
    sky->SetParameter(ParamId(ParamLevel{12000}, ParamLevel{1000}), String("text"));
    sky->SetParameter(7, true);
    sky->SetRelPos(Vector{0, 500, 0});
    sky->SetRelScale(Vector{2, 2, 2});
    sky->SetEnabled(false);
    SceneObject* child = doc->InsertObject(std::move(sky), top, nullptr);

    auto material = Material::Alloc(kMaterialStandard);
    material->SetName("sIBL_BGSky");
    material->SetChannelState(kChannelColor, true);
    material->SetChannelState(kChannelSpecular, false);
    material->SetParameter(500, Int32{8});
    // InsertShader returns the inserted shader. That pointer becomes the link at 8000, which the
    // dump writes as shader index 0.
    Shader* shader = material->InsertShader(Shader::Alloc(kShaderBitmap));
    shader->GetSettings().SetFilename(1000, "/sets/bg.png");
    shader->GetSettings().SetFloat(2011, 2.2);
    material->GetSettings().SetLink(8000, shader);
    material->GetSettings().SetVector(2100, Vector{1, 0.5, 0.25});
    Material* inserted = doc->InsertMaterial(std::move(material));
    doc->InsertMaterial(Material::Alloc(kMaterialStandard), inserted);

    auto tag = Tag::Alloc(kTagTexture);
    tag->SetMaterial(inserted);
    tag->SetParameter(1014, -1.0);
    // The tag of type 5637 is inserted after this one, yet the dump lists it first, so InsertTag
    // puts a new tag in front.
    child->InsertTag(std::move(tag));
    child->InsertTag(Tag::Alloc(5637));

    HostContainer data;
    data.SetInt32(5300, 1036219);
    doc->GetActiveRenderSettings()->SetData(data, true);
    auto post = VideoPost::Alloc(1021096);
    // The disabled bit appears as "enabled": false in the JSON dump and as "disabled" in the tree.
    post->SetBit(kBitVideoPostDisabled);
    doc->GetActiveRenderSettings()->InsertVideoPost(std::move(post));
    return doc;
  }

  test_files::TempFolder folder_{"lumivane-scenefile"};
};

TEST_F(SceneFiles, SavedSceneLoadsBackTheSame) {
  const auto doc = Sample();
  ASSERT_TRUE(SaveDocument(*doc, Path("scene.c4d")));
  String error;
  const auto loaded = LoadDocument(Path("scene.c4d"), kSceneFilterAll, &error);
  ASSERT_NE(loaded, nullptr) << error.ToUtf8();
  // The two dumps are compared as a whole. The checks after it cover what equal JSON alone might
  // hide: value types, and whether links point at the loaded objects.
  ASSERT_EQ(SceneJson(*loaded, JsonStyle::kSceneFile), SceneJson(*doc, JsonStyle::kSceneFile));
  // Types survive: a path stays a path, a whole Float stays a Float, the link is tied again.
  const Material* material = loaded->Materials()[0].get();
  // The path is held only by the shader. The material's own entry 1000 stays empty, so the
  // containers are kept apart.
  EXPECT_EQ(material->GetSettings().GetFilename(1000), HostFilename());
  EXPECT_EQ(material->Shaders()[0]->GetSettings().GetFilename(1000), HostFilename("/sets/bg.png"));
  // The link points at the shader owned by the loaded material, so it was tied again on load.
  EXPECT_EQ(material->GetSettings().GetLink(8000), material->Shaders()[0].get());
  const SceneObject* sky = loaded->GetFirstObject()->GetDown();
  EXPECT_TRUE(std::holds_alternative<Float>(*sky->GetParameter(1110)));
  // The texture tag is second in the list and points at the loaded material itself.
  EXPECT_EQ(sky->Tags()[1]->GetMaterial(), material);
}

TEST_F(SceneFiles, NonFiniteFloatsReadBackTheSame) {
  constexpr Float kInf = std::numeric_limits<Float>::infinity();
  constexpr Float kNan = std::numeric_limits<Float>::quiet_NaN();
  const auto doc = Sample();
  SceneObject* set = doc->GetFirstObject();
  // Non-finite values are placed in a transform vector, a Float parameter, a Vector parameter and
  // a material entry, so each path through the writer is covered.
  set->SetRelScale(Vector{kInf, -kInf, kNan});
  set->SetParameter(1, kInf);
  set->SetParameter(2, Vector{1.0, kNan, -kInf});
  doc->Materials()[0]->GetSettings().SetFloat(2012, -kInf);
  ASSERT_TRUE(SaveDocument(*doc, Path("scene.c4d")));
  // JSON has no literal for these values, so the file holds them as a string under a "float" key.
  EXPECT_NE(Read("scene.c4d").find(R"("float": "-inf")"), std::string::npos);
  String error;
  const auto loaded = LoadDocument(Path("scene.c4d"), kSceneFilterAll, &error);
  ASSERT_NE(loaded, nullptr) << error.ToUtf8();
  ASSERT_EQ(SceneJson(*loaded, JsonStyle::kSceneFile), SceneJson(*doc, JsonStyle::kSceneFile));
  const SceneObject* back = loaded->GetFirstObject();
  // NaN never compares equal, so NaN is checked with isnan instead of EXPECT_EQ.
  EXPECT_EQ(back->GetRelScale().x, kInf);
  EXPECT_EQ(back->GetRelScale().y, -kInf);
  EXPECT_TRUE(std::isnan(back->GetRelScale().z));
  EXPECT_EQ(std::get<Float>(*back->GetParameter(1)), kInf);
  EXPECT_TRUE(std::isnan(std::get<Vector>(*back->GetParameter(2)).y));
  EXPECT_EQ(loaded->Materials()[0]->GetSettings().GetFloat(2012), -kInf);
  // The dump for tools shows them the same way instead of as null.
  EXPECT_EQ(SceneJson(*doc)["objects"][0]["params"]["1"], (ordered_json{{"float", "inf"}}));

  // Only the three names stand for a Float.
  EXPECT_EQ(LoadDocument(Write("bad.c4d", R"({"lumivaneScene": 1, "objects": [{"type": 1,
                                  "position": [0, {"float": "Infinity"}, 0]}]})"),
                         kSceneFilterAll, &error),
            nullptr);
  // The error gives the path of the offending value, here the position of the first object.
  EXPECT_NE(error.ToUtf8().find("objects[0].position: not a vector"), std::string::npos);
}

// A save that its loader would refuse, or that cannot be written, fails with the reason and
// leaves the file that was there, with no new file beside it.
TEST_F(SceneFiles, AFailedSaveKeepsTheOldFile) {
  // Builds kSceneFileMaxDepth + 1 nested nulls, each the child of the one before, which is one
  // level more than the loader takes.
  const auto deep = [] {
    auto doc = Document::Alloc();
    SceneObject* parent = nullptr;
    for (Int32 depth = 1; depth <= kSceneFileMaxDepth + 1; ++depth) {
      parent = doc->InsertObject(SceneObject::Alloc(kObjectNull), parent, nullptr);
    }
    return doc;
  };
  // Render mode 7 is outside 0, 1 and 2, so the save refuses it because loading would fail.
  const auto oddVisibility = [] {
    auto doc = Sample();
    doc->GetFirstObject()->SetRenderMode(7);
    return doc;
  };
  struct Case {
    const char* name;
    std::unique_ptr<Document> document;
    std::string target;
    std::string reason;
    bool writeFault = false;
  };
  // A directory with content stands at the target path of one case. Together with scene.c4d, it
  // makes up the two folder entries that every case expects.
  fs::create_directories(folder_ / "folder.c4d" / "inside");
  Case cases[] = {
      {"too deep", deep(), "scene.c4d",
       "objects nest deeper than 200 levels, more than a scene file holds"},
      {"odd visibility", oddVisibility(), "scene.c4d",
       "would not load back (objects[0].renderVisibility: not 0, 1 or 2)"},
      {"a folder in the way", Sample(), "folder.c4d", "cannot be written: not a regular file"},
      {"a write that fails", Sample(), "scene.c4d", "cannot be written: Input/output error", true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a freshly written old scene, so a case that changed the file would be
    // caught by the text check.
    Write("scene.c4d", "the old scene");
    // Only the last case arms the write fault, which reports as an input/output error.
    if (c.writeFault) faults::Arm(faults::Fault::kFileWrite);
    String error;
    EXPECT_FALSE(SaveDocument(*c.document, Path(c.target), &error));
    // Every reason is followed by "; not saved" in the error text.
    EXPECT_NE(error.ToUtf8().find(c.reason + "; not saved"), std::string::npos) << error.ToUtf8();
    EXPECT_EQ(Read("scene.c4d"), "the old scene");
    // Only two entries remain, so a failed save leaves no temporary or partial file beside the old
    // one.
    EXPECT_EQ(folder_.EntryCount(), 2u) << "nothing but the old scene and the folder";
  }
  // One level less is what the loader takes, and is saved.
  auto fits = deep();
  // The walk down reaches the deepest null. Removing it leaves exactly kSceneFileMaxDepth levels,
  // the most the loader accepts.
  SceneObject* bottom = fits->GetFirstObject();
  while (bottom->GetDown()) bottom = bottom->GetDown();
  bottom->Remove();
  String error;
  ASSERT_TRUE(SaveDocument(*fits, Path("scene.c4d"), &error)) << error.ToUtf8();
  EXPECT_NE(LoadDocument(Path("scene.c4d"), kSceneFilterAll), nullptr);
}

// Indentation grows with the depth: thousands of objects at the deepest level would pass the
// size limit indented, and are written without white space instead.
TEST_F(SceneFiles, ALargeSceneIsWrittenWithoutIndentation) {
  auto doc = Document::Alloc();
  SceneObject* parent = nullptr;
  // The loop makes kSceneFileMaxDepth - 1 nested nulls, so the lights inserted under the last one
  // sit at the deepest allowed level.
  for (Int32 depth = 1; depth < kSceneFileMaxDepth; ++depth) {
    parent = doc->InsertObject(SceneObject::Alloc(kObjectNull), parent, nullptr);
  }
  constexpr Int32 kLeaves = 4000;
  for (Int32 i = 0; i < kLeaves; ++i) {
    doc->InsertObject(SceneObject::Alloc(kObjectLight), parent, nullptr);
  }
  String error;
  ASSERT_TRUE(SaveDocument(*doc, Path("large.c4d"), &error)) << error.ToUtf8();
  // Thousands of leaves at full depth would pass kSceneFileMaxBytes if indented, so staying within
  // the limit shows the compact form was chosen.
  EXPECT_LE(fs::file_size(folder_ / "large.c4d"), kSceneFileMaxBytes);
  // No newline followed by a space means no indentation anywhere in the file.
  EXPECT_EQ(Read("large.c4d").find("\n "), std::string::npos);
  const auto loaded = LoadDocument(Path("large.c4d"), kSceneFilterAll, &error);
  ASSERT_NE(loaded, nullptr) << error.ToUtf8();
  const SceneObject* deepest = loaded->GetFirstObject();
  while (deepest->GetDown()) deepest = deepest->GetDown();
  // The deepest object is a light, so its parent is the null that holds all 4000 leaves.
  EXPECT_EQ(deepest->GetUp()->Children().size(), static_cast<size_t>(kLeaves));
}

TEST_F(SceneFiles, ObjectsOnlyLeavesMaterialsAndSettingsOut) {
  ASSERT_TRUE(SaveDocument(*Sample(), Path("scene.c4d")));
  const auto loaded = LoadDocument(Path("scene.c4d"), kSceneFilterObjects);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Materials().empty());
  const SceneObject* sky = loaded->GetFirstObject()->GetDown();
  ASSERT_EQ(sky->Tags().size(), 2u);
  // The tag is kept but its material link is empty, because no materials were loaded.
  EXPECT_EQ(sky->Tags()[1]->GetMaterial(), nullptr);
  // The render settings are a new document's.
  ASSERT_NE(loaded->GetActiveRenderSettings(), nullptr);
  // With settings left out, the loaded document has the render settings of a new document, which
  // hold no video posts.
  EXPECT_TRUE(loaded->GetActiveRenderSettings()->VideoPosts().empty());
}

// Missing fields take their defaults: an empty name, unit scale, default editor mode and enabled.
// A null renderSettings leaves the document with none at all.
TEST_F(SceneFiles, ShortFilesTakeDefaultsAndNullMeansNoRenderSettings) {
  const auto loaded = LoadDocument(Write("card.c4d", R"({"lumivaneScene": 1, "renderSettings": null,
                           "objects": [{"type": 5168, "children": [{"type": 5140}]}]})"),
                                   kSceneFilterAll);
  ASSERT_NE(loaded, nullptr);
  const SceneObject* card = loaded->GetFirstObject();
  EXPECT_EQ(card->GetType(), 5168);
  EXPECT_EQ(card->GetName(), String());
  EXPECT_EQ(card->GetRelScale(), (Vector{1, 1, 1}));
  EXPECT_EQ(card->GetEditorMode(), kModeDefault);
  EXPECT_TRUE(card->GetEnabled());
  // The child was given type 5140, which the check shows is kObjectNull.
  EXPECT_EQ(card->GetDown()->GetType(), kObjectNull);
  EXPECT_EQ(loaded->GetActiveRenderSettings(), nullptr);
}

TEST_F(SceneFiles, BadFilesAreRefusedWithTheReason) {
  // Starting from one object and wrapping it kSceneFileMaxDepth + 1 times gives kSceneFileMaxDepth
  // + 2 levels. With the limit of 200 named by the save error, that is 202 levels.
  std::string deep = R"({"type": 5140})";
  for (int i = 0; i < kSceneFileMaxDepth + 1; ++i)
    deep = R"({"type": 5140, "children": [)" + deep + "]}";
  struct Case {
    std::string text;
    std::string reason;
  };
  // Each reason only needs to appear somewhere in the error text. The Int32 case uses 2^32, one
  // past the unsigned 32-bit range.
  const Case cases[] = {
      {"", "not JSON"},
      {"[1, 2]", "no JSON object"},
      {R"({"objects": []})", "not a scene file"},
      {R"({"lumivaneScene": 2})", "not a scene file"},
      {R"({"lumivaneScene": 1, "objects": {}})", "objects: not a list"},
      {R"({"lumivaneScene": 1, "objects": [{"name": "x"}]})", "objects[0].: no \"type\""},
      {R"({"lumivaneScene": 1, "objects": [{"type": 4294967296}]})", "out of the Int32 range"},
      {R"({"lumivaneScene": 1, "objects": [{"type": 1, "scale": [1, 2]}]})", "objects[0].scale"},
      {R"({"lumivaneScene": 1, "objects": [{"type": 1, "params": {"a": 1}}]})",
       "objects[0].params.a: not a parameter id"},
      {R"({"lumivaneScene": 1, "objects": [{"type": 1, "params": {"1": {"x": 1}}}]})",
       "not a value"},
      {R"({"lumivaneScene": 1, "objects": [{"type": 1, "editorVisibility": 5}]})", "not 0, 1 or 2"},
      {R"({"lumivaneScene": 1, "objects": [{"type": 1, "tags": [{"type": 5616,
          "materialIndex": 3}]}]})",
       "no such material"},
      {R"({"lumivaneScene": 1, "materials": [{"type": 5703, "entries": {"8000": {"shader": 0}}}]})",
       "links no shader"},
      {R"({"lumivaneScene": 1, "objects": [)" + deep + "]}", "nest too deep"},
  };
  for (const Case& c : cases) {
    String error;
    EXPECT_EQ(LoadDocument(Write("bad.c4d", c.text), kSceneFilterAll, &error), nullptr) << c.text;
    EXPECT_NE(error.ToUtf8().find(c.reason), std::string::npos) << error.ToUtf8();
  }
}

TEST_F(SceneFiles, MissingFileAndLoadFault) {
  String error;
  // A missing file is refused, and the error contains "no such file".
  EXPECT_EQ(LoadDocument(Path("missing.c4d"), kSceneFilterAll, &error), nullptr);
  EXPECT_NE(error.ToUtf8().find("no such file"), std::string::npos);
  // A FIFO is no file to read: refused at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo((folder_ / "pipe.c4d").c_str(), 0600), 0);
  EXPECT_EQ(LoadDocument(Path("pipe.c4d"), kSceneFilterAll, &error), nullptr);
  EXPECT_NE(error.ToUtf8().find("cannot be read: not a regular file"), std::string::npos)
      << error.ToUtf8();
  // A folder given as the scene path is also refused.
  EXPECT_EQ(LoadDocument(HostFilename::FromNative(folder_.path()), kSceneFilterAll), nullptr);

  const HostFilename good = Write("good.c4d", R"({"lumivaneScene": 1})");
  // The first load passes, the second fails, and the third passes again. So the fault skips one
  // call, fails once, and is then spent.
  faults::Arm(faults::Fault::kSceneLoad, 1, 1);
  EXPECT_NE(LoadDocument(good, kSceneFilterAll), nullptr);
  EXPECT_EQ(LoadDocument(good, kSceneFilterAll), nullptr);
  EXPECT_NE(LoadDocument(good, kSceneFilterAll), nullptr);
}

// ordered_json keeps insertion order, so the key list checks the order in which the dump writes
// keys, not just which keys are present.
TEST_F(SceneFiles, JsonDumpHasTheAgreedKeys) {
  const ordered_json json = SceneJson(*Sample());
  ASSERT_FALSE(json["objects"].empty());
  const ordered_json& set = json["objects"][0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : set.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "type", "params", "rotation", "position",
                                            "scale", "enabled", "editorVisibility",
                                            "renderVisibility", "tags", "children"}));
  EXPECT_EQ(set["rotation"], ordered_json::array({-1.5, 0.0, 0.0}));
  // The editor mode kModeOff, set on the sample's top null, is written as 1.
  EXPECT_EQ(set["editorVisibility"], 1);
  ASSERT_FALSE(set["children"].empty());
  const ordered_json& sky = set["children"][0];
  EXPECT_EQ(sky["params"]["1110"], 5000.0);
  // The value is written as a float even though it is whole, so a reader can tell Float from
  // Int32.
  EXPECT_TRUE(sky["params"]["1110"].is_number_float());
  EXPECT_EQ(sky["params"]["12000.1000"], "text");
  EXPECT_EQ(sky["params"]["7"], true);
  EXPECT_EQ(sky["enabled"], false);
  ASSERT_EQ(sky["tags"].size(), 2u);
  EXPECT_EQ(sky["tags"][0]["type"], 5637);
  EXPECT_FALSE(sky["tags"][0].contains("material"));
  EXPECT_EQ(sky["tags"][1]["material"], "sIBL_BGSky");
  EXPECT_EQ(sky["tags"][1]["materialIndex"], 0);

  ASSERT_FALSE(json["materials"].empty());
  const ordered_json& material = json["materials"][0];
  // Both the enabled and the disabled channel are listed, keyed by channel number.
  EXPECT_EQ(material["channels"], (ordered_json{{"0", true}, {"8", false}}));
  EXPECT_EQ(material["params"]["500"], 8);
  EXPECT_EQ(material["entries"]["8000"], 0);  // the shader's index
  EXPECT_EQ(material["entries"]["2100"], ordered_json::array({1.0, 0.5, 0.25}));
  ASSERT_FALSE(material["shaders"].empty());
  EXPECT_EQ(material["shaders"][0]["type"], kShaderBitmap);
  EXPECT_EQ(material["shaders"][0]["entries"]["1000"], "/sets/bg.png");

  EXPECT_EQ(json["renderSettings"]["entries"]["5300"], 1036219);
  ASSERT_FALSE(json["renderSettings"]["videoPosts"].empty());
  EXPECT_EQ(json["renderSettings"]["videoPosts"][0]["type"], 1021096);
  EXPECT_EQ(json["renderSettings"]["videoPosts"][0]["enabled"], false);

  auto none = Document::Alloc();
  none->SetActiveRenderSettings(nullptr);
  // A document whose render settings were set to null dumps renderSettings as JSON null.
  EXPECT_TRUE(SceneJson(*none)["renderSettings"].is_null());
}

// Each nesting level adds two spaces, and materials with their shaders follow the objects. A video
// post is shown with its type name, its number and whether it is disabled.
TEST_F(SceneFiles, TreeShowsTheScene) {
  const std::string tree = SceneTree(*Sample());
  for (const char* line : {
           "  [null 5140] \"sIBL_Set\"\n",
           "      pos (0.0, 0.0, 0.0)  rot (-1.5, 0.0, 0.0)  scale (1.0, 1.0, 1.0)\n",
           "      editor off, render default, enabled\n",
           "    [sphere 5160] \"sIBL_BGSky\"\n",
           "        params 7=true  1110=5000.0  1113=0  12000.1000=\"text\"\n",
           "        tag [texture tag 5616] -> \"sIBL_BGSky\"  1014=-1.0\n",
           "      entries 2100=(1.0, 0.5, 0.25)  8000=shader 0\n",
           "      shader 0 [bitmap shader 5833]  1000=path \"/sets/bg.png\"  2011=2.2\n",
           "  [global illumination 1021096] disabled\n",
       }) {
    EXPECT_NE(tree.find(line), std::string::npos) << line << "\nin\n" << tree;
  }
}

// The text always has a decimal point or an exponent, so a Float never reads as an integer.
TEST(FloatText, ReadableAndNeverAnInteger) {
  EXPECT_EQ(FloatText(5000.0), "5000.0");
  // Six significant digits are kept, so -0.9424777960769379 is shown as -0.942478.
  EXPECT_EQ(FloatText(-0.9424777960769379), "-0.942478");
  // A value this close to zero is shown as 0.0 instead of in exponent form, while a large value
  // such as 1e20 keeps its exponent.
  EXPECT_EQ(FloatText(6.123233995736766e-14), "0.0");
  EXPECT_EQ(FloatText(1e20), "1e+20");
}

}  // namespace
