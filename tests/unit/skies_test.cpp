// Sky materials and the texture and compositing tags of the skies.
#include "host/faults.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

// Builds sky materials and tags in the fixture's document and checks their settings, messages and
// undo records.
class Skies : public SceneTest {
 protected:
  // Each material is made inside its own undo group, so LastUndoGroup holds just this call's
  // record; every material gets the name sIBL_ENSky.
  Material* Make(SkyKind kind, const char* image = "env.hdr") {
    Doc()->StartUndo();
    Material* material = dialog_.CreateSkyMaterial(Doc(), image, "sIBL_ENSky", kind);
    Doc()->EndUndo();
    return material;
  }
  // Expects exactly one shader but still answers nullptr on none, so the caller's ASSERT_NE stops
  // the test before a null dereference.
  static const Shader* OnlyShader(const Material* material) {
    EXPECT_EQ(material->Shaders().size(), 1u);
    return material->Shaders().empty() ? nullptr : material->Shaders()[0].get();
  }
};

TEST_F(Skies, MaterialByKind) {
  struct Case {
    SkyKind kind;
    const char* image;
    bool color;
    bool luminance;
    Int32 linkEntry;
    bool gamma;
    Float gammaValue;
  };
  // Background uses the colour channel with the shader linked at 8000 and no gamma entry, so
  // GetFloat(2011) reads 0.0; environment uses luminance at 8002 with gamma 1.5; reflection uses
  // colour at 8000 with gamma 2.2.
  const Case cases[] = {
      {kSkyBackground, "bg.png", true, false, 8000, false, 0.0},
      {kSkyEnvironment, "env.hdr", false, true, 8002, true, 1.5},
      {kSkyReflection, "ref.hdr", true, false, 8000, true, 2.2},
  };
  for (const Case& c : cases) {
    Material* material = Make(c.kind, c.image);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetType(), kMaterialStandard);
    EXPECT_EQ(material->GetName(), String("sIBL_ENSky"));
    // Channel 8 is expected off in all three kinds; the comparison is on the whole map, so any
    // other channel set on the material fails it.
    EXPECT_EQ(material->Channels(),
              (std::map<Int32, bool>{{0, c.color}, {1, c.luminance}, {8, false}}));
    const Shader* shader = OnlyShader(material);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetType(), kShaderBitmap);
    EXPECT_EQ(shader->GetSettings().GetFilename(1000), HostFilename(PathOf(c.image).c_str()));
    EXPECT_EQ(shader->GetSettings().Contains(2011), c.gamma) << c.kind;
    EXPECT_EQ(shader->GetSettings().GetFloat(2011), c.gammaValue);
    EXPECT_EQ(shader->MessageCount(kMessageUpdate), 1);
    EXPECT_EQ(material->GetSettings().GetLink(c.linkEntry), shader) << c.kind;
    EXPECT_EQ(material->GetSettings().Entries().size(), 1u);
    // Only the background material carries parameter 500, the preview size whose mapping the next
    // test traces.
    EXPECT_EQ(material->GetParameter(500) != nullptr, c.kind == kSkyBackground);
    EXPECT_EQ(material->MessageCount(kMessageUpdate), 1);
    EXPECT_EQ(material->UpdateCount(), 1);
    ASSERT_FALSE(Doc()->Materials().empty());
    EXPECT_EQ(Doc()->Materials().front().get(), material);  // at the head of the list
    EXPECT_EQ(LastUndoGroup(*Doc()), std::vector<std::string>{"NEWOBJ sIBL_ENSky"});
  }
}

// Entries 7001 to 7008 map to entry − 7001 + 6, e.g. 7003 gives 2 + 6 = 8 and 7008 gives 13; 7000
// and the out-of-range 6999 and 7009 all give 0.
TEST_F(Skies, BackgroundPreviewSize) {
  const std::pair<Int32, Int32> cases[] = {{7000, 0},  {7001, 6}, {7003, 8},
                                           {7008, 13}, {6999, 0}, {7009, 0}};
  for (const auto& [entry, parameter] : cases) {
    dialog_.settings.bgPreviewSize = entry;
    EXPECT_EQ(ParamAs<Int32>(*Make(kSkyBackground, "bg.png"), 500), parameter) << entry;
  }
}

TEST_F(Skies, MissingOrEscapingImageLeavesTheShaderWithoutFile) {
  // The set in a sub-folder, so that a file lies just outside it.
  Record().folder = HostFilename::FromNative(folder_ / "set");
  WriteFile("set/folder.hdr/inside", "");  // a folder named like an image
  WriteFile("outside.hdr", "image");
  // A missing file, a folder named like an image, a relative path climbing out of the set folder
  // and an absolute path elsewhere: each still yields a material and shader, only without filename
  // entry 1000.
  for (const char* image : {"missing.hdr", "folder.hdr", "../outside.hdr", "/etc/hostname"}) {
    Material* material = Make(kSkyEnvironment, image);
    ASSERT_NE(material, nullptr) << image;
    const Shader* shader = OnlyShader(material);
    ASSERT_NE(shader, nullptr) << image;
    EXPECT_FALSE(shader->GetSettings().Contains(1000)) << image;
    EXPECT_EQ(shader->GetSettings().GetFloat(2011), 1.5);
    EXPECT_EQ(material->GetSettings().GetLink(8002), shader);
  }
}

// Armed for the material and then for the bitmap shader: either failure gives no material, no undo
// record, and leaves as many live elements as before.
TEST_F(Skies, HostFailuresGiveNoMaterial) {
  const Int64 before = LiveElementCount();
  for (Int32 type : {kMaterialStandard, kShaderBitmap}) {
    faults::Arm(faults::Fault::kElementAlloc, 0, 1, type);
    EXPECT_EQ(Make(kSkyBackground, "bg.png"), nullptr) << type;
    EXPECT_TRUE(Doc()->Materials().empty());
    EXPECT_TRUE(Doc()->UndoStack().empty());
    EXPECT_EQ(LiveElementCount(), before);  // the material made before the shader is freed
  }
}

// A tag of type 5612 is put on first, so the order check shows the texture tag inserted ahead of
// existing tags.
TEST_F(Skies, TextureTagGoesInFirst) {
  SceneObject* sky = AddObject("sIBL_BGSky", kObjectSky);
  sky->InsertTag(Tag::Alloc(5612));
  Material* material = AddMaterial("sIBL_BGSky");
  Doc()->StartUndo();
  EXPECT_TRUE(SIBLDialog::AddSkyTextureTag(Doc(), material, sky));
  Doc()->EndUndo();
  EXPECT_EQ(TagTypes(*sky), (std::vector<Int32>{kTagTexture, 5612}));
  const Tag* tag = sky->GetFirstTag();
  EXPECT_EQ(tag->GetMaterial(), material);
  EXPECT_EQ(ParamAs<Int32>(*tag, 1004), 0);
  EXPECT_EQ(ParamAs<Float>(*tag, 1014), -1.0);
  EXPECT_EQ(sky->MessageCount(kMessageUpdate), 1);
  // The record was taken before the tag went in: undo takes the tag away again.
  EXPECT_EQ(LastUndoGroup(*Doc()), std::vector<std::string>{"CHANGE sIBL_BGSky"});
  Doc()->DoUndo();
  EXPECT_EQ(TagTypes(*sky), std::vector<Int32>{5612});

  // With the texture tag's allocation failing, the call answers false, the tags stay as they were
  // and no update message is added beyond the one counted above.
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kTagTexture);
  EXPECT_FALSE(SIBLDialog::AddSkyTextureTag(Doc(), material, sky));
  EXPECT_EQ(TagTypes(*sky), std::vector<Int32>{5612});
  EXPECT_EQ(sky->MessageCount(kMessageUpdate), 1);
}

// The compositing tag's parameters are collected into one map and compared whole, so an extra or
// missing switch fails; the environment case expects 1128, 1129 and 1142 to be absent, not zero.
TEST_F(Skies, CompositingSwitchesByKind) {
  using Switches = std::map<Int32, Int32>;
  const std::pair<SkyKind, Switches> cases[] = {
      {kSkyBackground,
       {{1000, 0},
        {1001, 0},
        {1002, 1},
        {1003, 1},
        {1017, 0},
        {1127, 1},
        {1128, 0},
        {1129, 1},
        {1142, 1}}},
      {kSkyEnvironment, {{1000, 0}, {1001, 0}, {1002, 0}, {1003, 0}, {1017, 1}, {1127, 0}}},
      {kSkyReflection,
       {{1000, 0},
        {1001, 0},
        {1002, 0},
        {1003, 1},
        {1017, 0},
        {1127, 0},
        {1128, 1},
        {1129, 0},
        {1142, 0}}},
  };
  for (const auto& [kind, expected] : cases) {
    SceneObject* sky = AddObject("sky", kObjectSky);
    sky->InsertTag(Tag::Alloc(kTagTexture));
    Doc()->StartUndo();
    EXPECT_TRUE(SIBLDialog::AddSkyCompositingTag(Doc(), sky, kind));
    Doc()->EndUndo();
    ASSERT_EQ(TagTypes(*sky), (std::vector<Int32>{5637, kTagTexture}));
    Switches switches;
    for (const auto& [id, value] : sky->GetFirstTag()->Parameters()) {
      switches[id.First().id] = std::get<Int32>(value);
    }
    EXPECT_EQ(switches, expected) << kind;
    EXPECT_EQ(LastUndoGroup(*Doc()), std::vector<std::string>{"CHANGE sky"});
  }
  // A sky with no tags at all: when the compositing tag can't be allocated, the call answers false
  // and nothing is inserted.
  SceneObject* sky = AddObject("sky", kObjectSky);
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, 5637);
  EXPECT_FALSE(SIBLDialog::AddSkyCompositingTag(Doc(), sky, kSkyBackground));
  EXPECT_TRUE(sky->Tags().empty());
}

}  // namespace
