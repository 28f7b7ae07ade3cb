// Applying a set for the standard renderer: the group, its order, the render settings, the
// rotation to North, the undo group, and applying again.
#include <cmath>

#include "host/faults.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

constexpr Int32 kGlobalIllumination = 1021096;

// Fixture for driving dialog_.ApplyPresetStandard against the active document of SceneTest. Its
// helpers look the applied set up by name and preset the render engine, so each test can swap
// documents freely between cases.
class StandardApply : public SceneTest {
 protected:
  // Looks the set's top null up on every call rather than caching it, because several tests
  // replace the active document between cases and a cached pointer would belong to the old one.
  SceneObject* Set() { return Doc()->SearchObject(kSetNullName); }
  // Children of the set's null in document order, which is the order every expected Names list
  // below is written in.
  Names SetChildren() { return ChildNames(*Doc(), Set()); }
  // Dereferences the active render settings without a check, so it must run while the document
  // still has them; tests that drop the settings do so without calling this.
  void SetEngine(Int32 engine) {
    HostContainer data;
    data.SetInt32(5300, engine);
    Doc()->GetActiveRenderSettings()->SetData(data, true);
  }
};

// Children are listed in reverse order of creation, because each one goes in front of the others.
// The three skies are made BG, EN, RE and listed RE, EN, BG. The sun is made before the lights,
// and "second light" is listed before "first light".
TEST_F(StandardApply, BuildsTheGroupInItsFixedOrder) {
  Record().hasSun = true;
  SetLights({Light("first light"), Light("second light")});
  // ASSERT rather than EXPECT, so the Child lookups below never run against a set that was not
  // built.
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  // Nothing but the one group sits at the top level; every built object hangs below it.
  EXPECT_EQ(ChildNames(*Doc(), nullptr), Names{"sIBL_Set"});
  EXPECT_EQ(SetChildren(),
            (Names{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Test Set", "second light", "first light", "sIBL_Sun", "sIBL_RESky",
                   "sIBL_ENSky", "sIBL_BGSky"}));
  // Each sky object carries two tags and, through its texture tag, a material named after the
  // object itself.
  for (const char* sky : {"sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}) {
    const SceneObject* object = Child(Set(), sky);
    EXPECT_EQ(object->GetType(), kObjectSky);
    // The compositing tag comes first: each tag goes in in front of the others.
    EXPECT_EQ(TagTypes(*object), (std::vector<Int32>{5637, kTagTexture}));
    EXPECT_EQ(object->GetTag(kTagTexture)->GetMaterial()->GetName().ToUtf8(), sky);
  }
  // The materials come out in the same RE, EN, BG order as the sky objects.
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  // The whole apply forms a single undo entry and raises exactly one event.
  EXPECT_EQ(Doc()->UndoStack().size(), 1u);
  EXPECT_EQ(EventCount(), 1);
}

// Three ways to fail: an index below zero, an index past the one-entry list, and a valid index
// with no active document.
TEST_F(StandardApply, NothingWithoutACurrentSetOrADocument) {
  dialog_.currentPreset = -1;
  EXPECT_FALSE(dialog_.ApplyPresetStandard());
  dialog_.currentPreset = 1;  // past the end of the list
  EXPECT_FALSE(dialog_.ApplyPresetStandard());
  // The rejected indices leave no objects and no undo entries, so the index is checked before
  // anything is built.
  EXPECT_TRUE(Doc()->Objects().empty());
  EXPECT_TRUE(Doc()->UndoStack().empty());
  dialog_.currentPreset = 0;
  // With index 0 valid again, the missing document is by itself enough to make the apply fail.
  SetActiveDocument(nullptr);
  EXPECT_FALSE(dialog_.ApplyPresetStandard());
  // No failed attempt raises an event.
  EXPECT_EQ(EventCount(), 0);
}

// With useSpheres on, each sky becomes a sphere whose parameter 1110 holds sphereRadius.
TEST_F(StandardApply, SpheresCarryRadiusAndTheirExtras) {
  dialog_.settings.useSpheres = true;
  dialog_.settings.sphereRadius = 200.0;
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  const SceneObject* bg = Child(Set(), "sIBL_BGSky");
  const SceneObject* env = Child(Set(), "sIBL_ENSky");
  const SceneObject* ref = Child(Set(), "sIBL_RESky");
  for (const SceneObject* sphere : {bg, env, ref}) {
    EXPECT_EQ(sphere->GetType(), kObjectSphere);
    EXPECT_EQ(ParamAs<Float>(*sphere, 1110), 200.0);
  }
  // Only the background sphere gets the extra tag 5612. It comes last in the tag list and has its
  // 1001 set to 1.
  EXPECT_EQ(TagTypes(*bg), (std::vector<Int32>{5637, kTagTexture, 5612}));
  EXPECT_EQ(ParamAs<Int32>(*bg->GetTag(5612), 1001), 1);
  // Only the reflection sphere gets 1113 = 0. The environment sphere has no 1113 at all, and its
  // single parameter is the radius.
  EXPECT_EQ(ParamAs<Int32>(*ref, 1113), 0);
  EXPECT_EQ(env->GetParameter(1113), nullptr);
  EXPECT_EQ(env->Parameters().size(), 1u);
  EXPECT_EQ(TagTypes(*env), (std::vector<Int32>{5637, kTagTexture}));
}

// An empty background file name still yields the background object, while refSky off removes the
// reflection sky entirely.
TEST_F(StandardApply, SkySwitchesAndEmptyImageNames) {
  Record().bgfile = "";
  dialog_.settings.refSky = false;
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  EXPECT_EQ(SetChildren(),
            (Names{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Test Set", "sIBL_ENSky", "sIBL_BGSky"}));
  // The background sky is made, but there is no image for a material or tags.
  EXPECT_TRUE(Child(Set(), "sIBL_BGSky")->Tags().empty());
  // The background has no material because its file name is empty, and the reflection has none
  // because it is switched off. That leaves only the environment material.
  EXPECT_EQ(MaterialNames(*Doc()), Names{"sIBL_ENSky"});
}

// SetStandardRenderEngine returns true in all three rows. It records an undo and a refresh only
// when the settings exist and the engine is nonzero. Engine 0 already counts as standard, so that
// row changes nothing.
TEST_F(StandardApply, RenderEngineBecomesTheStandardRenderer) {
  struct Case {
    bool withSettings;
    Int32 engine;
    bool changed;
  };
  for (const Case c : {Case{true, 1036219, true}, Case{true, 0, false}, Case{false, 0, false}}) {
    // A fresh document and reset counters for each row, so the counts below belong to this row
    // alone.
    SetActiveDocument(Document::Alloc());
    ResetSceneCounters();
    if (c.withSettings) {
      SetEngine(c.engine);
    } else {
      Doc()->SetActiveRenderSettings(nullptr);
    }
    // The call is bracketed by StartUndo/EndUndo, so the undo stack shows whether it recorded a
    // change.
    Doc()->StartUndo();
    EXPECT_TRUE(SIBLDialog::SetStandardRenderEngine(Doc()));
    Doc()->EndUndo();
    // Example: engine 1036219 gives one undo entry, one refresh, value 0 and one update message,
    // while engine 0 gives none of them.
    EXPECT_EQ(Doc()->UndoStack().size(), c.changed ? 1u : 0u) << c.engine;
    EXPECT_EQ(RefreshCount(), c.changed ? 1 : 0);
    // Without render settings there is no engine value or message count to read.
    if (!c.withSettings) continue;
    const RenderSettings* settings = Doc()->GetActiveRenderSettings();
    // The default of -1 separates a missing value from a stored 0.
    EXPECT_EQ(settings->GetSettings().GetInt32(5300, -1), c.changed ? 0 : c.engine);
    EXPECT_EQ(settings->MessageCount(kMessageUpdate), c.changed ? 1 : 0);
  }
}

TEST_F(StandardApply, GlobalIlluminationEffect) {
  struct Case {
    const char* what;
    bool exists;
    bool disabledBefore;
    bool on;
    Names records;
    bool present;
    bool disabledAfter;
  };
  // Each row gives whether the effect exists beforehand and is disabled, the requested state, the
  // records expected in the last undo group, and the state afterwards. Asking for off when the
  // effect is missing creates nothing and records nothing.
  const Case cases[] = {
      {"missing, on: made first", false, false, true, {"NEWOBJ "}, true, false},
      {"missing, off: none made", false, false, false, {}, false, false},
      {"disabled, on: enabled", true, true, true, {"CHANGE "}, true, false},
      {"enabled, off: disabled", true, false, false, {"CHANGE "}, true, true},
  };
  for (const Case& c : cases) {
    SetActiveDocument(Document::Alloc());
    RenderSettings* settings = Doc()->GetActiveRenderSettings();
    // An unrelated effect of type 4711 is always present, so the count check tells 1 (it alone)
    // from 2. It also makes "placed first" meaningful for a new effect.
    settings->InsertVideoPost(VideoPost::Alloc(4711));
    if (c.exists) {
      auto post = VideoPost::Alloc(kGlobalIllumination);
      if (c.disabledBefore) post->SetBit(kBitVideoPostDisabled);
      settings->InsertVideoPost(std::move(post), settings->GetFirstVideoPost());
    }
    Doc()->StartUndo();
    SIBLDialog::SetGlobalIllumination(Doc(), c.on);
    Doc()->EndUndo();
    // A newly made effect is recorded as "NEWOBJ ", while one that was only toggled is recorded as
    // "CHANGE ".
    EXPECT_EQ(LastUndoGroup(*Doc()), c.records) << c.what;
    const VideoPost* gi = nullptr;
    for (const auto& post : settings->VideoPosts()) {
      if (post->GetType() == kGlobalIllumination) gi = post.get();
    }
    ASSERT_EQ(gi != nullptr, c.present) << c.what;
    EXPECT_EQ(settings->VideoPosts().size(), c.present ? 2u : 1u) << c.what;
    if (!gi) continue;
    EXPECT_EQ(gi->GetBit(kBitVideoPostDisabled), c.disabledAfter) << c.what;
    if (!c.exists) {
      // Only a newly made effect is checked for position, and it must sit ahead of the 4711
      // effect.
      EXPECT_EQ(settings->GetFirstVideoPost(), gi) << c.what;
    }
    // Only a new effect is announced to the render settings.
    EXPECT_EQ(settings->MessageCount(kMessageUpdate), c.exists ? 0 : 1) << c.what;
  }
}

// Losing the render settings costs only the GI setup. The apply still returns true and builds the
// set, leaving one console line from module "sibl".
TEST_F(StandardApply, WithoutRenderSettingsTheRestIsStillBuilt) {
  Doc()->SetActiveRenderSettings(nullptr);
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  EXPECT_NE(Set(), nullptr);
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text,
            String("Lumivane: Error - could not obtain the active render data to set up GI."));
  EXPECT_STREQ(ConsoleEntries()[0].module, "sibl");
}

// The table fits heading = 2π·(north − 0.75). For example, north 0.5 gives 2π·(−0.25) = −π/2, and
// north 0.0 gives −1.5π. Only the x component is used.
TEST_F(StandardApply, RotationToNorth) {
  struct Case {
    Float north;
    Float heading;
  };
  for (const Case c :
       {Case{0.75, 0.0}, Case{0.25, -kPi}, Case{0.5, -kPi / 2}, Case{0.0, -1.5 * kPi}}) {
    Record().north = c.north;
    // A fresh document per row, so Set() finds this row's null and not an earlier one.
    SetActiveDocument(Document::Alloc());
    ASSERT_TRUE(dialog_.ApplyPresetStandard());
    EXPECT_NEAR(Set()->GetRelRot().x, c.heading, 1e-12) << c.north;
    EXPECT_EQ(Set()->GetRelRot().y, 0.0);
    EXPECT_EQ(Set()->GetRelRot().z, 0.0);
    // The turned null receives exactly one update message.
    EXPECT_EQ(Set()->MessageCount(kMessageUpdate), 1);
  }
  // With rotateToNorth off, the rotation stays at zero even though north is still 0.0 from the
  // last row, which would otherwise give −1.5π.
  dialog_.settings.rotateToNorth = false;
  SetActiveDocument(Document::Alloc());
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  EXPECT_EQ(Set()->GetRelRot(), (Vector{0, 0, 0}));
}

// One default entry in SetLightsmiths replaces the lights and sky objects with a single
// "Lightsmith objects" child. All three materials are still made, and north 0.25, which would
// otherwise turn the set to −π, is ignored.
TEST_F(StandardApply, LightsmithSetGetsMaterialsButNoSkiesAndNoTurn) {
  Record().north = 0.25;
  SetLightsmiths({LightsmithEntry{}});
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  EXPECT_EQ(SetChildren(),
            (Names{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Test Set", "Lightsmith objects"}));
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  EXPECT_EQ(Set()->GetRelRot(), (Vector{0, 0, 0}));
}

TEST_F(StandardApply, OneUndoTakesBackTheWholeApply) {
  // A scene with a user light and an earlier, visible set: the apply switches the light off,
  // hides the earlier set and changes the render settings, all to be taken back.
  SceneObject* light = AddObject("Key light", kObjectLight);
  // The user's earlier "sIBL_Set" is visible and should be hidden by the apply, with a nonzero
  // engine and a disabled GI effect as further state the apply changes.
  AddObject("sIBL_Set");
  SetEngine(1036219);
  auto disabledGi = VideoPost::Alloc(kGlobalIllumination);
  disabledGi->SetBit(kBitVideoPostDisabled);
  Doc()->GetActiveRenderSettings()->InsertVideoPost(std::move(disabledGi));
  // Snapshot of the document and of live elements before the apply, compared again after one undo.
  const auto before = SceneJson(*Doc());
  const Int64 elementsBefore = LiveElementCount();

  Record().hasSun = true;
  SetLights({Light("lamp")});
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  EXPECT_FALSE(light->GetEnabled());
  ASSERT_EQ(Doc()->UndoStack().size(), 1u);
  // A single DoUndo restores the light, the earlier set's visibility, the engine value and the GI
  // effect, so the JSON matches exactly.
  EXPECT_TRUE(Doc()->DoUndo());
  EXPECT_EQ(SceneJson(*Doc()), before);
  EXPECT_TRUE(Doc()->UndoStack().empty());
  // What the apply made is freed, not merely taken out of the document.
  EXPECT_EQ(LiveElementCount(), elementsBefore);
}

TEST_F(StandardApply, ApplyingAgainHidesOrDeletesTheEarlierSet) {
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  // The new set goes in front of the earlier one, which is hidden in both the editor and the
  // render.
  ASSERT_EQ(ChildNames(*Doc(), nullptr), (Names{"sIBL_Set", "sIBL_Set"}));
  const SceneObject* fresh = Doc()->Objects()[0].get();
  const SceneObject* earlier = Doc()->Objects()[1].get();
  EXPECT_EQ(fresh->GetEditorMode(), kModeDefault);
  EXPECT_EQ(earlier->GetEditorMode(), kModeOff);
  EXPECT_EQ(earlier->GetRenderMode(), kModeOff);
  // Hiding keeps the earlier set's three materials, so six are present.
  EXPECT_EQ(Doc()->Materials().size(), 6u);

  // With deleteEarlier, both earlier sets and their materials are removed, leaving only the fresh
  // set and its three materials.
  dialog_.settings.deleteEarlier = true;
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  ASSERT_EQ(ChildNames(*Doc(), nullptr), Names{"sIBL_Set"});
  EXPECT_EQ(Doc()->GetFirstObject()->GetEditorMode(), kModeDefault);
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
}

TEST_F(StandardApply, UndoAfterDeletingTheEarlierSetBringsNothingBack) {
  AddObject("User object");
  const Int64 elementsBefore = LiveElementCount();
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  dialog_.settings.deleteEarlier = true;
  Record().name = "Second Set";
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  // One undo entry per apply.
  ASSERT_EQ(Doc()->UndoStack().size(), 2u);

  // Undoing the second apply removes its set but does not bring back the set it deleted, so only
  // the user's object remains.
  EXPECT_TRUE(Doc()->DoUndo());  // the second apply
  EXPECT_EQ(ChildNames(*Doc(), nullptr), Names{"User object"});
  EXPECT_TRUE(Doc()->Materials().empty());
  // The first apply's entry still undoes successfully, though its elements were already deleted.
  EXPECT_TRUE(Doc()->DoUndo());  // the first: its elements are gone already
  EXPECT_EQ(ChildNames(*Doc(), nullptr), Names{"User object"});
  EXPECT_TRUE(Doc()->Materials().empty());
  EXPECT_TRUE(Doc()->GetActiveRenderSettings()->VideoPosts().empty());
  // The element count returns to its starting value, so deleting and undoing together leave
  // nothing allocated.
  EXPECT_EQ(LiveElementCount(), elementsBefore);
  // The stack is now empty, so a further undo reports false.
  EXPECT_FALSE(Doc()->DoUndo());
}

TEST_F(StandardApply, WithoutTheSetNullOnlyTheEarlyStepsTakeEffect) {
  SceneObject* light = AddObject("Key light", kObjectLight);
  AddObject("sIBL_Set");
  SetEngine(1036219);
  // Fails the first null allocation, the top "sIBL_Set" group.
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kObjectNull);
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  // Both top-level objects are the user's. The apply still returns true, though it built no group
  // of its own.
  EXPECT_EQ(ChildNames(*Doc(), nullptr), (Names{"sIBL_Set", "Key light"}));
  EXPECT_FALSE(light->GetEnabled());
  // The earlier set, the light and the engine were changed before the group was needed. Materials
  // and the GI effect come after it and are never made.
  EXPECT_EQ(Doc()->SearchObject(kSetNullName)->GetEditorMode(), kModeOff);
  EXPECT_EQ(Doc()->GetActiveRenderSettings()->GetSettings().GetInt32(5300, -1), 0);
  EXPECT_TRUE(Doc()->Materials().empty());
  EXPECT_TRUE(Doc()->GetActiveRenderSettings()->VideoPosts().empty());
  EXPECT_EQ(EventCount(), 1);
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text,
            String("Lumivane: no null \"sIBL_Set\": the host could not create it, so the set was "
                   "not built."));
}

TEST_F(StandardApply, WithoutTheSetsNullEverythingGoesFirstUnderTheGroup) {
  Record().hasSun = true;
  SetLights({Light("lamp")});
  // Failing the second null loses the set's own null. The information nulls and sky objects need
  // that null and are left out, and the lamp and sun go directly under the group.
  faults::Arm(faults::Fault::kElementAlloc, 1, 1, kObjectNull);  // the second null: the set's
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  EXPECT_EQ(SetChildren(), (Names{"lamp", "sIBL_Sun"}));
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  for (const auto& material : Doc()->Materials()) {
    // Each material still gets exactly one update message even though no sky object uses it.
    EXPECT_EQ(material->MessageCount(kMessageUpdate), 1);
  }
}

// A part that the host refuses is left out, one console line says which, and everything else
// is still built.
TEST_F(StandardApply, EveryPartLeftOutIsToldAndTheRestIsBuilt) {
  Record().hasSun = true;
  SetLights({Light("lamp")});
  // The full child list with a sun and one light. Each case lists only what it removes from this.
  const Names all{"Important! Do not rename any of these objects!!",
                  "Using C4D standard renderer",
                  "Test Set",
                  "lamp",
                  "sIBL_Sun",
                  "sIBL_RESky",
                  "sIBL_ENSky",
                  "sIBL_BGSky"};
  // Expected outcome for one set of armed faults: the single console line, the missing children,
  // the material count, the background's tag types and whether spheres are on.
  struct Case {
    std::vector<Arming> faults;
    std::string line;
    Names missing;  // children of "sIBL_Set" that are not built
    size_t materials;
    std::vector<Int32> bgTags;
    bool spheres = false;
  };
  constexpr auto kElement = faults::Fault::kElementAlloc;
  constexpr auto kWrite = faults::Fault::kParameterWrite;
  // Tags on a complete background sky, in their front-insertion order.
  const std::vector<Int32> bothTags{5637, kTagTexture};
  // An optional third Arming value picks which allocation or write of that type fails, counting
  // from 0, and leaving it out means the first. For example, {kWrite, 1110, 2} hits the third
  // sphere made (BG, EN, RE), which is "sIBL_RESky". A lost material or bitmap shader drops that
  // material, so the count falls to 2 and only tag 5637 remains.
  const Case cases[] = {
      // The first sky object (background) fails: its material is made without tags.
      {{{kElement, kObjectSky}},
       "Lumivane: no sky object \"sIBL_BGSky\": the host could not create it.",
       {"sIBL_BGSky"},
       3,
       {}},
      {{{kElement, kMaterialStandard}},
       "Lumivane: no sky material \"sIBL_BGSky\": the host could not create it.",
       {},
       2,
       {5637}},
      {{{kElement, kShaderBitmap}},
       "Lumivane: no sky material \"sIBL_BGSky\": the host could not create its bitmap shader.",
       {},
       2,
       {5637}},
      {{{kElement, kTagTexture}},
       "Lumivane: no texture tag on \"sIBL_BGSky\": the host could not create it.",
       {},
       3,
       {5637}},
      {{{kElement, 5637}},
       "Lumivane: no compositing tag on \"sIBL_BGSky\": the host could not create it.",
       {},
       3,
       {kTagTexture}},
      {{{kElement, kGlobalIllumination}},
       "Lumivane: no global-illumination render effect: the host could not create it.",
       {},
       3,
       bothTags},
      // Nulls are made "sIBL_Set", set's null, renderer note, warning. Without the set's null
      // there are no notes and no sky objects; the materials are made without tags.
      {{{kElement, kObjectNull, 1}},
       "Lumivane: no null \"Test Set\": the host could not create it, so the information nulls "
       "and the sky objects were left out.",
       {"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
        "Test Set", "sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"},
       3,
       {}},
      {{{kElement, kObjectNull, 2}},
       "Lumivane: no null \"Using C4D standard renderer\": the host could not create it.",
       {"Using C4D standard renderer"},
       3,
       bothTags},
      {{{kElement, kObjectNull, 3}},
       "Lumivane: no null \"Important! Do not rename any of these objects!!\": the host could "
       "not create it.",
       {"Important! Do not rename any of these objects!!"},
       3,
       bothTags},
      // The sun is made before the set's lights.
      {{{kElement, kObjectLight}},
       "Lumivane: no light \"sIBL_Sun\": the host could not create it.",
       {"sIBL_Sun"},
       3,
       bothTags},
      {{{kElement, kObjectLight, 1}},
       "Lumivane: no light \"lamp\": the host could not create it.",
       {"lamp"},
       3,
       bothTags},
      // The background sphere fails: its material is made without tags.
      {{{kElement, kObjectSphere}},
       "Lumivane: no sphere \"sIBL_BGSky\": the host could not create it.",
       {"sIBL_BGSky"},
       3,
       {},
       true},
      // The background sphere without its own tag still gets the material's tags.
      {{{kElement, 5612}},
       "Lumivane: no tag 5612 on \"sIBL_BGSky\": the host could not create it.",
       {},
       3,
       bothTags,
       true},
      // Refused parameter writes leave every element in place, each write that took included.
      {{{kWrite, 90001}},
       "Lumivane: no value for parameter 90001 of the light \"sIBL_Sun\": the host refused it.",
       {},
       3,
       bothTags},
      {{{kWrite, 1002}, {kWrite, 1003}},
       "Lumivane: no values for parameters 1002, 1003 of the compositing tag on \"sIBL_BGSky\": "
       "the host refused them.",
       {},
       3,
       bothTags},
      {{{kWrite, 1014}},
       "Lumivane: no value for parameter 1014 of the texture tag on \"sIBL_BGSky\": the host "
       "refused it.",
       {},
       3,
       bothTags},
      {{{kWrite, 500}},
       "Lumivane: no value for parameter 500 of the sky material \"sIBL_BGSky\": the host "
       "refused it.",
       {},
       3,
       bothTags},
      {{{kWrite, 1113}},
       "Lumivane: no value for parameter 1113 of the sphere \"sIBL_RESky\": the host refused "
       "it.",
       {},
       3,
       {5637, kTagTexture, 5612},
       true},
      {{{kWrite, 1110, 2}},
       "Lumivane: no value for parameter 1110 of the sphere \"sIBL_RESky\": the host refused "
       "it.",
       {},
       3,
       {5637, kTagTexture, 5612},
       true},
      // The sphere's tag takes its 1001 before any compositing tag is made.
      {{{kWrite, 1001}},
       "Lumivane: no value for parameter 1001 of the tag 5612 on \"sIBL_BGSky\": the host "
       "refused it.",
       {},
       3,
       {5637, kTagTexture, 5612},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh document and console for each case, so the console and element checks see only this
    // apply.
    SetActiveDocument(Document::Alloc());
    ClearConsole();
    dialog_.settings.useSpheres = c.spheres;
    // Faults are armed after the document is made and the console cleared, so only the apply meets
    // them.
    ArmAll(c.faults);
    const auto before = SceneJson(*Doc());
    const Int64 elementsBefore = LiveElementCount();
    ASSERT_TRUE(dialog_.ApplyPresetStandard());

    // Always exactly one line, even when two writes fail: they are joined into one "parameters
    // 1002, 1003" line.
    ASSERT_EQ(ConsoleTexts(), Names{c.line});
    EXPECT_STREQ(ConsoleEntries()[0].module, "sibl");
    // Without keeps the order of all, so the surviving children must still be in build order.
    EXPECT_EQ(SetChildren(), Without(all, c.missing));
    EXPECT_EQ(Doc()->Materials().size(), c.materials);
    // The background's tags are checked only where its object was built.
    if (const SceneObject* bg = Child(Set(), "sIBL_BGSky")) {
      EXPECT_EQ(TagTypes(*bg), c.bgTags);
    }
    // Nothing half-made is left behind: one undo frees all that the apply made.
    ASSERT_TRUE(Doc()->DoUndo());
    // Even with a fault, one undo returns the document and the element count to their earlier
    // state.
    EXPECT_EQ(SceneJson(*Doc()), before);
    EXPECT_EQ(LiveElementCount(), elementsBefore);
  }
}

}  // namespace
