// Clean-up: switching lights off, deleting and hiding earlier sets, clearing the scene.
#include "scene_fixture.h"

namespace {

using namespace scene_test;

class Cleanup : public SceneTest {
 protected:
  // An earlier set: the group with a null and a light under it.
  SceneObject* AddSet(SceneObject* parent = nullptr) {
    SceneObject* set = AddObject(kSetNullName, kObjectNull, parent);
    SceneObject* preset = AddObject("Old Set", kObjectNull, set);
    AddObject("sIBL_Sun", kObjectLight, set, preset);
    return set;
  }
  // Closes the undo group that the test opened and undoes it: true when there was something
  // to take back.
  bool UndoTheGroup() {
    Doc()->EndUndo();
    return Doc()->DoUndo();
  }
};

TEST_F(Cleanup, SwitchOffLightsOfOneRenderer) {
  SceneObject* user = AddObject("User light", kObjectLight);
  SceneObject* redshift = AddObject("Redshift light", kRedshiftLightType);
  SceneObject* set = AddSet();
  set->SetEditorMode(kModeOff);  // lights in earlier, hidden groups go off too
  SceneObject* off = AddObject("Already off", kObjectLight, redshift);
  off->SetEnabled(false);
  SceneObject* sun = Child(set, "sIBL_Sun");
  const auto before = SceneJson(*Doc());

  for (const bool forRedshift : {false, true}) {
    SCOPED_TRACE(forRedshift);
    Doc()->StartUndo();
    SIBLDialog::SwitchOffLights(Doc(), Doc()->GetFirstObject(), forRedshift);
    EXPECT_EQ(user->GetEnabled(), forRedshift);
    EXPECT_EQ(sun->GetEnabled(), forRedshift);
    EXPECT_FALSE(off->GetEnabled());
    EXPECT_EQ(redshift->GetEnabled(), !forRedshift);
    // One undo switches every light back, at the top level and deep in the hierarchy alike.
    ASSERT_TRUE(UndoTheGroup());
    EXPECT_EQ(SceneJson(*Doc()), before);
  }
}

TEST_F(Cleanup, DeleteRemovesEveryGroupAndEveryMaterialOfTheNames) {
  SceneObject* user = AddObject("User group");
  AddSet(user);  // below a user's object
  AddSet()->SetEditorMode(kModeOff);
  AddObject("Keep me");
  for (const char* name :
       {"sIBL_BGSky", "sIBL_ENSky", "sIBL_RESky", "sIBL_Vray_editorBG", "sIBL LS illum.",
        "sIBL LS frame", "sIBL_BGSky", "User material", "sibl_bgsky"}) {
    AddMaterial(name);
  }
  const Int64 before = LiveElementCount();

  Doc()->StartUndo();
  SIBLDialog::DeletePresetObjects(Doc());
  // What is deleted is gone for good: an undo has nothing to take back.
  EXPECT_FALSE(UndoTheGroup());
  EXPECT_EQ(ChildNames(*Doc(), nullptr), (Names{"Keep me", "User group"}));
  EXPECT_TRUE(user->Children().empty());
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sibl_bgsky", "User material"}));
  EXPECT_EQ(LiveElementCount(), before - 6 - 7);
}

TEST_F(Cleanup, DeleteHierarchyTakesTheFollowingSiblingsToo) {
  SceneObject* parent = AddObject("parent");
  SceneObject* first = AddObject("first", kObjectNull, parent);
  SceneObject* second = AddObject("second", kObjectNull, parent, first);
  AddObject("third", kObjectNull, parent, second);
  AddObject("grandchild", kObjectNull, second);
  const Int64 before = LiveElementCount();
  SIBLDialog::DeleteHierarchy(Doc(), second);
  EXPECT_EQ(ChildNames(*Doc(), parent), Names{"first"});
  EXPECT_EQ(LiveElementCount(), before - 3);
}

TEST_F(Cleanup, HideSwitchesEveryGroupOff) {
  SceneObject* user = AddObject("User group");
  SceneObject* nested = AddSet(user);
  nested->SetEditorMode(kModeOn);
  SceneObject* hidden = AddSet();
  hidden->SetEditorMode(kModeOff);
  hidden->SetRenderMode(kModeOff);
  SceneObject* inner = AddObject(kSetNullName, kObjectNull, hidden);
  const auto before = SceneJson(*Doc());

  Doc()->StartUndo();
  SIBLDialog::HidePresetObjects(Doc(), Doc()->GetFirstObject());
  for (const SceneObject* set : {nested, hidden}) {
    EXPECT_EQ(set->GetEditorMode(), kModeOff);
    EXPECT_EQ(set->GetRenderMode(), kModeOff);
    EXPECT_EQ(set->MessageCount(kMessageUpdate), 1);
  }
  // Nothing below a group is touched.
  EXPECT_EQ(inner->GetEditorMode(), kModeDefault);
  EXPECT_EQ(user->GetEditorMode(), kModeDefault);
  EXPECT_EQ(Child(nested, "sIBL_Sun")->GetRenderMode(), kModeDefault);

  // One undo gives back the editor mode as well as the render mode of each group.
  ASSERT_TRUE(UndoTheGroup());
  EXPECT_EQ(SceneJson(*Doc()), before);
}

TEST_F(Cleanup, NothingOfThePluginsMeansNothingChanges) {
  AddObject("sIBL_Set2");
  AddObject("sibl_set");
  AddMaterial("sIBL_BGSky ");
  const auto before = SceneJson(*Doc());
  Doc()->StartUndo();
  SIBLDialog::DeletePresetObjects(Doc());
  SIBLDialog::HidePresetObjects(Doc(), Doc()->GetFirstObject());
  EXPECT_FALSE(UndoTheGroup());
  EXPECT_EQ(SceneJson(*Doc()), before);
}

TEST_F(Cleanup, ClearBothRenderers) {
  constexpr Int32 kRedshiftEffect = 1036219;
  struct Case {
    const char* what;
    Int32 renderer;
    bool installed;
    bool settings;
    bool effect;
    bool result;
    Int32 messages;
  };
  const Case cases[] = {
      {"standard", kRendererStandard, false, true, true, true, 0},
      {"Redshift chosen, not installed", kRendererRedshift, false, true, true, true, 0},
      {"Redshift with its effect", kRendererRedshift, true, true, true, true, 1},
      {"Redshift without its effect", kRendererRedshift, true, true, false, false, 0},
      {"Redshift without render settings", kRendererRedshift, true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SetActiveDocument(Document::Alloc());
    AddSet();
    AddMaterial("sIBL_ENSky");
    VideoPost* effect = nullptr;
    if (c.effect) {
      Doc()->GetActiveRenderSettings()->InsertVideoPost(VideoPost::Alloc(1021096));
      effect = Doc()->GetActiveRenderSettings()->InsertVideoPost(
          VideoPost::Alloc(kRedshiftEffect), Doc()->GetActiveRenderSettings()->GetFirstVideoPost());
    }
    if (!c.settings) Doc()->SetActiveRenderSettings(nullptr);
    dialog_.redshiftInstalled = c.installed;
    EXPECT_EQ(dialog_.ClearPresetFromScene(Doc(), c.renderer), c.result) << c.what;
    // The deletion is the same whatever the answer.
    EXPECT_TRUE(Doc()->Objects().empty()) << c.what;
    EXPECT_TRUE(Doc()->Materials().empty()) << c.what;
    if (effect) {
      EXPECT_EQ(effect->MessageCount(kMessageUpdate), c.messages) << c.what;
    }
  }
}

}  // namespace
