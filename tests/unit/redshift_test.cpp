// Applying a set for Redshift: render engine and render effect, dome lights, sun and lights,
// the group of nulls, and undo.
#include <algorithm>

#include "host/dump.h"
#include "host/faults.h"
#include "host/redshift.h"
#include "scene/lights.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

// Key in the render settings' container that holds the chosen engine; tests seed it before the
// apply and expect 1036219 after it.
constexpr Int32 kRenderEngine = 5300;
// Effect type placed in the chain, switched off, so that tests can check the apply looks past it
// and never changes it.
constexpr Int32 kGlobalIlluminationEffect = 1021096;
// Two-level parameter id through which each dome's texture path string is read; a refused write
// whose first level is 12000 in RefusedTextureDropsThatDomeOnly hits this path.
const ParamId kTexture(ParamLevel{12000, 1036765, 1036751}, ParamLevel{1000, 130, 0});

// Every test starts with Redshift installed, marked installed in the dialog and chosen as
// renderer; TearDown undoes the install before the base fixture's teardown, mirroring SetUp.
class Redshift : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    host::redshift::Install();
    dialog_.redshiftInstalled = true;
    dialog_.settings.renderer = kRendererRedshift;
    // No sun and no rotation unless a test asks for them: the group then holds only the nulls
    // and the domes.
    dialog_.settings.rotateToNorth = false;
  }
  void TearDown() override {
    host::redshift::Remove();
    SceneTest::TearDown();
  }

  // Searches the whole document by kSetNullName, so it yields null when the apply built nothing;
  // tests that go on to read children assert on it first.
  SceneObject* SetNull() { return Doc()->SearchObject(kSetNullName); }
  // Follows the active document, so after SetActiveDocument it reads the new document's settings.
  RenderSettings* Render() { return Doc()->GetActiveRenderSettings(); }
  // The new effect goes to the front of the chain: adding the Redshift effect and then the
  // global-illumination effect leaves the chain as [global illumination, Redshift].
  VideoPost* AddEffect(Int32 type) { return Render()->InsertVideoPost(VideoPost::Alloc(type)); }
  // Snapshot of effect types in chain order, used for counts and size checks.
  std::vector<Int32> EffectTypes() {
    std::vector<Int32> types;
    for (const auto& post : Render()->VideoPosts()) types.push_back(post->GetType());
    return types;
  }
};

// Children come out newest first: the notes, then the domes in reverse of building order
// (background, environment, reflection).
TEST_F(Redshift, DomeLightsCarryTheValuesOfTheirImage) {
  // These two record values must reach parameter 12024 of the environment and reflection domes
  // unchanged; the background dome gets no multiplier.
  Record().evmulti = 1.25;
  Record().refmulti = 0.75;
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_EQ(ChildNames(*Doc(), SetNull()),
            (Names{"Important! Do not rename any of these objects!!", "Using Redshift", "Test Set",
                   "sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  // One row per dome; a multiplier of 0 means neither 12024 nor 12002 may exist on that dome.
  struct Case {
    std::string name;
    std::string image;
    Int32 p12004;
    Int32 p10009;
    Float multiplier;  // 0: not set
    Float gamma;
    Float environmentSwitches;
    Float reflectionSwitch;
  };
  // Only the background dome has 12004 set to 1, only the environment dome has 10009 set to 1 and
  // 1.0 on the six switches, and only the reflection dome has 1.0 on 10034.
  const Case cases[] = {
      {"sIBL_BGSky", "bg.png", 1, 0, 0.0, 0.0, 0.0, 0.0},
      {"sIBL_ENSky", "env.hdr", 0, 1, 1.25, 1.5, 1.0, 0.0},
      {"sIBL_RESky", "ref.hdr", 0, 0, 0.75, 2.2, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneObject* dome = Child(SetNull(), c.name);
    ASSERT_NE(dome, nullptr);
    // All three domes share type 1036751 and the value 4 in parameter 10000; the sun expects 0 and
    // the lights 1 or 2 there.
    EXPECT_EQ(dome->GetType(), 1036751);
    EXPECT_EQ(ParamAs<Int32>(*dome, 10000), 4);
    // PathOf joins the image name to the set's folder, the same join the apply must make.
    EXPECT_EQ(ParamAs<String>(*dome, kTexture).ToUtf8(), PathOf(c.image));
    EXPECT_EQ(ParamAs<Int32>(*dome, 12004), c.p12004);
    EXPECT_EQ(ParamAs<Int32>(*dome, 10009), c.p10009);
    if (c.multiplier == 0.0) {
      EXPECT_EQ(dome->GetParameter(12024), nullptr);
      EXPECT_EQ(dome->GetParameter(12002), nullptr);
    } else {
      EXPECT_EQ(ParamAs<Float>(*dome, 12024), c.multiplier);
      EXPECT_EQ(ParamAs<Float>(*dome, 12002), c.gamma);
    }
    for (const Int32 id : {10005, 10007, 10028, 10029, 10031, 10035}) {
      EXPECT_EQ(ParamAs<Float>(*dome, id), c.environmentSwitches) << id;
    }
    EXPECT_EQ(ParamAs<Float>(*dome, 10034), c.reflectionSwitch);
    // The rotation is the same for every dome, whatever the image.
    EXPECT_EQ(dome->GetRelRot(), (Vector{kPi, 0, 0}));
    // Nothing else is written: no colour, no intensity.
    EXPECT_EQ(dome->GetParameter(11000), nullptr);
    EXPECT_EQ(dome->GetParameter(11004), nullptr);
  }
  // Domes replace the standard road's skies and their materials.
  EXPECT_TRUE(Doc()->Materials().empty());
}

// The texture path is the joined path: an empty name gives just the folder, and a name with no
// file behind it still gives a full path.
TEST_F(Redshift, DomeTextureIsTheJoinedPathEvenWithoutAFile) {
  Record().bgfile = "";
  Record().evfile = "missing.hdr";
  Record().reffile = "../outside.hdr";
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_EQ(ParamAs<String>(*Child(SetNull(), "sIBL_BGSky"), kTexture).ToUtf8(),
            Record().folder.GetString().ToUtf8());
  EXPECT_EQ(ParamAs<String>(*Child(SetNull(), "sIBL_ENSky"), kTexture).ToUtf8(),
            PathOf("missing.hdr"));
  // A name that climbs out of the set's folder names no file at all.
  EXPECT_EQ(ParamAs<String>(*Child(SetNull(), "sIBL_RESky"), kTexture), String());
}

TEST_F(Redshift, RefusedTextureDropsThatDomeOnly) {
  // Refuses the texture-path write on the second dome built, the environment dome, so only that
  // dome is removed from the group.
  host::faults::Arm(host::faults::Fault::kParameterWrite, 1, 1, 12000);  // the second dome
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_EQ(ChildNames(*Doc(), SetNull()),
            (Names{"Important! Do not rename any of these objects!!", "Using Redshift", "Test Set",
                   "sIBL_RESky", "sIBL_BGSky"}));
  // Exactly one console line, tagged with module "sibl", reports the refusal.
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text,
            String("Failed to write Texture.Path component in RS DomeLight."));
  EXPECT_STREQ(ConsoleEntries()[0].module, "sibl");
}

// With the three skies switched off, only the sun is built under the set.
TEST_F(Redshift, SunIsARedshiftLightPlacedBeforeItsInsertion) {
  Record().hasSun = true;
  Record().suncolor = Vector{1, 0.5, 0};
  Record().sunmulti = 2.0;
  Record().sunu = 0.1;
  Record().sunv = 0.3;
  // The dialog value, not the record, feeds parameter 10011.
  dialog_.settings.redshiftSunValue = 3.5;
  dialog_.settings.bgSky = dialog_.settings.envSky = dialog_.settings.refSky = false;
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  const SceneObject* sun = Child(SetNull(), "sIBL_Sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->GetType(), 1036751);
  EXPECT_EQ(ParamAs<Int32>(*sun, 10000), 0);
  EXPECT_EQ(ParamAs<Vector>(*sun, 11000), (Vector{1, 0.5, 0}));
  EXPECT_EQ(ParamAs<Float>(*sun, 11004), 2.0);
  EXPECT_EQ(ParamAs<Int32>(*sun, 10009), 1);
  EXPECT_EQ(ParamAs<Float>(*sun, 10011), 3.5);
  // Position and turn both come from the sun's image coordinates (0.1, 0.3) through
  // PlaceFromImage.
  const LightPlacement placement = PlaceFromImage(0.1, 0.3);
  EXPECT_EQ(sun->GetRelRot(), (Vector{placement.heading, placement.pitch, 0}));
  EXPECT_EQ(sun->GetRelPos(), placement.position);
  // No update message and no CHANGE undo record: the sun is placed before it is inserted, so its
  // single undo record is the NEWOBJ.
  EXPECT_EQ(sun->MessageCount(kMessageUpdate), 0);
  const Names records = LastUndoGroup(*Doc());
  EXPECT_EQ(std::count(records.begin(), records.end(), "NEWOBJ sIBL_Sun"), 1);
  EXPECT_EQ(std::count(records.begin(), records.end(), "CHANGE sIBL_Sun"), 0);
}

// The apply runs twice in one document, once per light kind.
TEST_F(Redshift, LightsFollowTheChosenKind) {
  SetLights({Light("key", Vector{1, 0, 0}, 1.5, 0.0, 0.0),
             Light("rim", Vector{0, 0, 1}, 0.5, 0.75, 1.0)});
  // Feeds parameter 10011 of every light, whatever its kind.
  dialog_.settings.redshiftLightValue = 0.25;
  dialog_.settings.bgSky = dialog_.settings.envSky = dialog_.settings.refSky = false;
  struct Case {
    Int32 lightKind;
    Int32 type;
    Float factor;
    bool turned;
  };
  // Spot lights get type 2, a factor of 500000 and the image turn; omni lights get type 1, a
  // factor of 1000000 and no turn. Example: "key" has multiplier 1.5, so it expects 750000 as a
  // spot and 1500000 as an omni.
  const Case cases[] = {{kLightKindSpot, 2, 500000.0, true}, {kLightKindOmni, 1, 1000000.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lightKind);
    dialog_.settings.lightKind = c.lightKind;
    // Set before each run so that the second run's set is checked rather than the first's.
    dialog_.settings.deleteEarlier = true;
    ASSERT_TRUE(dialog_.ApplyPresetRedshift());
    // Lights are built in list order and each goes in front of the one before, so "rim" comes
    // first.
    EXPECT_EQ(ChildNames(*Doc(), SetNull()),
              (Names{"Important! Do not rename any of these objects!!", "Using Redshift",
                     "Test Set", "rim", "key"}));
    for (Int32 i = 0; i < 2; ++i) {
      const LightEntry& entry = Record().lights[i];
      const SceneObject* light = Child(SetNull(), entry.lightname.ToUtf8());
      EXPECT_EQ(light->GetType(), 1036751);
      EXPECT_EQ(ParamAs<Int32>(*light, 10000), c.type);
      EXPECT_EQ(ParamAs<Vector>(*light, 11000), entry.lightcolor);
      EXPECT_EQ(ParamAs<Float>(*light, 11004), entry.lightmulti * c.factor);
      EXPECT_EQ(ParamAs<Int32>(*light, 10009), 1);
      EXPECT_EQ(ParamAs<Float>(*light, 10011), 0.25);
      const LightPlacement placement = PlaceFromImage(entry.lightu, entry.lightv);
      EXPECT_EQ(light->GetRelPos(), placement.position);
      EXPECT_EQ(light->GetRelRot(),
                c.turned ? (Vector{placement.heading, placement.pitch, 0}) : Vector{});
      // Unlike the sun, each light receives exactly one update message.
      EXPECT_EQ(light->MessageCount(kMessageUpdate), 1);
    }
  }
}

// Three starting states: a fresh document, Redshift already chosen with its effect on, and
// Redshift chosen with its effect off.
TEST_F(Redshift, RenderEffectIsMadeEnabledAndGetsTheGlobalIllumination) {
  struct Case {
    const char* what;
    Int32 engineBefore;
    Int32 effectBits;  // -1: no Redshift effect before
    bool useGI;
    // Only undo records on the render settings or on effects are kept, in stack order.
    Names records;  // render-settings records of the apply, in order
  };
  // A fresh document changes the engine, then creates and changes the effect; an existing enabled
  // effect with no global illumination needs a single change; a switched-off one records two
  // changes.
  const Case cases[] = {
      {"new document",
       0,
       -1,
       true,
       {"CHANGE render settings", "NEWOBJ Redshift effect", "CHANGE Redshift effect"}},
      {"Redshift in place", 1036219, 0, false, {"CHANGE Redshift effect"}},
      {"effect switched off",
       1036219,
       kBitVideoPostDisabled,
       true,
       {"CHANGE Redshift effect", "CHANGE Redshift effect"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document and reset counters per case keep the undo stack, chain and message counts
    // to this run alone.
    SetActiveDocument(Document::Alloc());
    ResetSceneCounters();
    HostContainer data;
    data.SetInt32(kRenderEngine, c.engineBefore);
    Render()->SetData(data, true);
    Render()->SetName("render settings");
    // The existing Redshift effect is added first, so the global-illumination effect added next
    // ends up in front of it.
    if (c.effectBits >= 0) AddEffect(1036219)->SetBit(c.effectBits);
    // In front of Redshift's effect, so that the apply has to look past it.
    AddEffect(kGlobalIlluminationEffect)->SetBit(kBitVideoPostDisabled);
    dialog_.settings.useGI = c.useGI;

    ASSERT_TRUE(dialog_.ApplyPresetRedshift());
    EXPECT_EQ(Render()->GetSettings().GetInt32(kRenderEngine), 1036219);
    const std::vector<Int32> effects = EffectTypes();
    ASSERT_EQ(std::count(effects.begin(), effects.end(), 1036219), 1);
    ASSERT_EQ(effects.size(), 2u);
    const VideoPost* effect = Render()->GetFirstVideoPost();
    // An existing effect stays behind the global-illumination effect; a created one goes to the
    // front.
    if (c.effectBits >= 0) effect = effect->GetNext();  // it stays where it was
    ASSERT_EQ(effect->GetType(), 1036219);
    EXPECT_FALSE(effect->GetBit(kBitVideoPostDisabled));
    EXPECT_EQ(ParamAs<Int32>(*effect, 60007), c.useGI ? 1 : 0);
    // The global-illumination effect of the standard road is left alone.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), kGlobalIlluminationEffect), 1);
    // The global-illumination effect sits at index 0 when a Redshift effect existed and at index 1
    // when the apply created one.
    const VideoPost* gi = Render()->VideoPosts()[c.effectBits >= 0 ? 0 : 1].get();
    EXPECT_EQ(gi->GetType(), kGlobalIlluminationEffect);
    EXPECT_TRUE(gi->GetBit(kBitVideoPostDisabled));
    // Each case, whatever it changed, sends one update to the render settings and one refresh.
    EXPECT_EQ(Render()->MessageCount(kMessageUpdate), 1);
    EXPECT_EQ(RefreshCount(), 1);

    Names records;
    ASSERT_FALSE(Doc()->UndoStack().empty());
    // Every effect record is labelled as the Redshift effect, so the exact expected lists also
    // show that the global-illumination effect gains no record.
    for (const UndoRecord& r : Doc()->UndoStack().back().records) {
      if (r.kind == ElementKind::kRenderSettings) {
        records.push_back(r.type == UndoType::kChange ? "CHANGE render settings"
                                                      : "NEWOBJ render settings");
      } else if (r.kind == ElementKind::kVideoPost) {
        records.push_back(r.type == UndoType::kChange ? "CHANGE Redshift effect"
                                                      : "NEWOBJ Redshift effect");
      }
    }
    EXPECT_EQ(records, c.records);
  }
}

// Without render settings the apply reports false but still builds the set and its domes, and says
// why in one console line.
TEST_F(Redshift, WithoutRenderSettingsTheRestIsStillBuilt) {
  Doc()->SetActiveRenderSettings(nullptr);
  EXPECT_FALSE(dialog_.ApplyPresetRedshift());
  ASSERT_NE(SetNull(), nullptr);
  EXPECT_NE(Child(SetNull(), "sIBL_ENSky"), nullptr);
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(
      ConsoleEntries()[0].text,
      String("Lumivane: Error - could not obtain the active render data to set up Redshift."));
}

// When the Redshift effect cannot be allocated, the engine is still switched and the apply still
// succeeds, but the chain stays empty and no update or refresh is sent.
TEST_F(Redshift, EffectThatCannotBeMadeLeavesOnlyTheEngineSwitched) {
  host::faults::Arm(host::faults::Fault::kElementAlloc, 0, 1, 1036219);
  EXPECT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_EQ(Render()->GetSettings().GetInt32(kRenderEngine), 1036219);
  EXPECT_TRUE(Render()->VideoPosts().empty());
  EXPECT_EQ(Render()->MessageCount(kMessageUpdate), 0);
  EXPECT_EQ(RefreshCount(), 0);
  EXPECT_NE(Child(SetNull(), "sIBL_BGSky"), nullptr);
}

TEST_F(Redshift, GroupWithoutTheSetsNull) {
  // Refusing the set's null leaves out the three notes; the sun and domes then hang directly under
  // "sIBL_Set".
  host::faults::Arm(host::faults::Fault::kElementAlloc, 1, 1, kObjectNull);  // the set's null
  Record().hasSun = true;
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  // No notes; what follows goes first under "sIBL_Set", each in front of the one before.
  EXPECT_EQ(ChildNames(*Doc(), SetNull()),
            (Names{"sIBL_Sun", "sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
}

// If "sIBL_Set" itself cannot be made, no object or material is made, and the result only reports
// whether the render settings could be set up.
TEST_F(Redshift, WithoutTheSetNullNothingIsBuiltAndTheEngineAnswers) {
  Record().hasSun = true;
  SetLights({Light("key")});
  for (const bool withRenderSettings : {true, false}) {
    SCOPED_TRACE(withRenderSettings);
    SetActiveDocument(Document::Alloc());
    if (!withRenderSettings) Doc()->SetActiveRenderSettings(nullptr);
    host::faults::Arm(host::faults::Fault::kElementAlloc, 0, 1, kObjectNull);
    EXPECT_EQ(dialog_.ApplyPresetRedshift(), withRenderSettings);
    // No dome, sun or light is made anywhere in the document.
    EXPECT_TRUE(Doc()->Objects().empty());
    EXPECT_TRUE(Doc()->Materials().empty());
    if (withRenderSettings) {
      EXPECT_EQ(Render()->GetSettings().GetInt32(kRenderEngine), 1036219);
    }
  }
}

// A part that the host refuses is left out, one console line says which, and everything else
// is still built.
TEST_F(Redshift, EveryPartLeftOutIsToldAndTheRestIsBuilt) {
  Record().hasSun = true;
  SetLights({Light("first"), Light("second")});
  // Full child list of a complete apply, newest first: notes, lights in reverse, sun, then the
  // domes in reverse building order.
  const Names all{"Important! Do not rename any of these objects!!",
                  "Using Redshift",
                  "Test Set",
                  "second",
                  "first",
                  "sIBL_Sun",
                  "sIBL_RESky",
                  "sIBL_ENSky",
                  "sIBL_BGSky"};
  struct Case {
    std::vector<Arming> faults;
    std::string line;
    Names missing;  // children of "sIBL_Set" that are not built
  };
  // Each case arms one or more faults; "missing" names the children that must then be absent.
  constexpr auto kElement = host::faults::Fault::kElementAlloc;
  constexpr auto kWrite = host::faults::Fault::kParameterWrite;
  // Nulls are made "sIBL_Set", set's null, renderer note, warning; Redshift lights are made
  // background, environment and reflection dome, sun, then the entries from the first.
  const Case cases[] = {
      {{{kElement, kObjectNull, 1}},
       "Lumivane: no null \"Test Set\": the host could not create it, so the information nulls "
       "were left out.",
       {"Important! Do not rename any of these objects!!", "Using Redshift", "Test Set"}},
      {{{kElement, kObjectNull, 2}},
       "Lumivane: no null \"Using Redshift\": the host could not create it.",
       {"Using Redshift"}},
      {{{kElement, kObjectNull, 3}},
       "Lumivane: no null \"Important! Do not rename any of these objects!!\": the host could "
       "not create it.",
       {"Important! Do not rename any of these objects!!"}},
      {{{kElement, 1036751, 1}},
       "Lumivane: no dome light \"sIBL_ENSky\": the host could not create it.",
       {"sIBL_ENSky"}},
      {{{kElement, 1036751, 3}},
       "Lumivane: no Redshift light \"sIBL_Sun\": the host could not create it.",
       {"sIBL_Sun"}},
      {{{kElement, 1036751, 4}},
       "Lumivane: no Redshift light \"first\": the host could not create it.",
       {"first"}},
      {{{kElement, 1036219}},
       "Lumivane: no Redshift render effect: the host could not create it, so the "
       "global-illumination option was not set.",
       {}},
      {{{kWrite, 60007}},
       "Lumivane: no value for parameter 60007 of the Redshift render effect: the host refused "
       "it.",
       {}},
      // The background dome has neither multiplier nor gamma.
      {{{kWrite, 12024}, {kWrite, 12002}},
       "Lumivane: no values for parameters 12024, 12002 of the dome light \"sIBL_ENSky\": the "
       "host refused them.",
       {}},
      {{{kWrite, 11004, 2}},
       "Lumivane: no value for parameter 11004 of the Redshift light \"second\": the host "
       "refused it.",
       {}},
  };
  // Each case starts from a fresh document and an empty console, and records the scene and the
  // live element count before the apply.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetActiveDocument(Document::Alloc());
    ClearConsole();
    ArmAll(c.faults);
    const std::string before = SceneJson(*Doc()).dump();
    const Int64 elementsBefore = LiveElementCount();
    ASSERT_TRUE(dialog_.ApplyPresetRedshift());

    // Exactly one console line per case, even when two parameters are refused together.
    ASSERT_EQ(ConsoleTexts(), Names{c.line});
    EXPECT_STREQ(ConsoleEntries()[0].module, "sibl");
    EXPECT_EQ(ChildNames(*Doc(), SetNull()), Without(all, c.missing));
    // Undo must restore the scene exactly and free every element the apply made, including parts
    // dropped on the way.
    ASSERT_TRUE(Doc()->DoUndo());
    EXPECT_EQ(SceneJson(*Doc()).dump(), before);
    EXPECT_EQ(LiveElementCount(), elementsBefore);
  }
}

// Calls the builders directly inside a hand-opened undo group, with the set and its null already
// made.
TEST_F(Redshift, LightBuildersAnswerWhetherTheHostMadeTheirLights) {
  SceneObject* setNull = AddObject(kSetNullName);
  SceneObject* presetNull = AddObject("Test Set", kObjectNull, setNull);
  SetLights({Light("first"), Light("second")});
  Doc()->StartUndo();
  // Every allocation of type 1036751 is refused, so each builder reports false and adds nothing
  // under the set.
  host::faults::ArmAlways(host::faults::Fault::kElementAlloc, 1036751);
  for (const SkyKind kind : {kSkyBackground, kSkyEnvironment, kSkyReflection}) {
    EXPECT_FALSE(dialog_.CreateDomeLight(Doc(), setNull, presetNull, kind)) << kind;
  }
  EXPECT_FALSE(dialog_.CreateRedshiftSun(Doc(), setNull, presetNull));
  EXPECT_FALSE(dialog_.CreateRedshiftLights(Doc(), setNull, presetNull));
  EXPECT_EQ(ChildNames(*Doc(), setNull), Names{"Test Set"});
  // One light that fails does not stop the next.
  host::faults::Reset();
  // Only the next allocation is refused: "first" is lost, "second" is made, and the light builder
  // still returns true.
  host::faults::Arm(host::faults::Fault::kElementAlloc, 0, 1, 1036751);
  EXPECT_TRUE(dialog_.CreateRedshiftLights(Doc(), setNull, presetNull));
  EXPECT_EQ(ChildNames(*Doc(), setNull), (Names{"Test Set", "second"}));
  Doc()->EndUndo();
  // The undo group holds just the one light that was made.
  EXPECT_EQ(LastUndoGroup(*Doc()), Names{"NEWOBJ second"});
}

TEST_F(Redshift, NothingWithoutASetOrADocument) {
  // With no preset chosen the apply fails before touching the document: no objects and no undo
  // group.
  dialog_.currentPreset = -1;
  EXPECT_FALSE(dialog_.ApplyPresetRedshift());
  EXPECT_TRUE(Doc()->Objects().empty());
  EXPECT_TRUE(Doc()->UndoStack().empty());
  dialog_.currentPreset = 0;
  // With no active document the apply also reports false.
  SetActiveDocument(nullptr);
  EXPECT_FALSE(dialog_.ApplyPresetRedshift());
}

// A set made of Lightsmith objects gets none of the three domes and no materials.
TEST_F(Redshift, LightsmithSetGetsNoDomesAndNoTurn) {
  LightsmithEntry card;
  card.lsobjectfile = "cards/none.c4d";
  SetLightsmiths({card});
  Record().north = 0.25;
  // Even with a north value and rotation on, the set null keeps a zero rotation for this kind of
  // set.
  dialog_.settings.rotateToNorth = true;
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_EQ(ChildNames(*Doc(), SetNull()),
            (Names{"Important! Do not rename any of these objects!!", "Using Redshift", "Test Set",
                   "Lightsmith objects"}));
  EXPECT_EQ(SetNull()->GetRelRot(), Vector{});
  EXPECT_TRUE(Doc()->Materials().empty());
}

TEST_F(Redshift, SwitchesOffOnlyRedshiftLightsAndTurnsToNorth) {
  SceneObject* user = AddObject("user group");
  // An existing object of type 1036751 must be switched off by the apply; the standard light
  // beside it must stay on.
  SceneObject* redshiftLight = AddObject("rs light", 1036751, user);
  SceneObject* standardLight = AddObject("std light", kObjectLight, user);
  Record().north = 0.25;
  dialog_.settings.rotateToNorth = true;
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_FALSE(redshiftLight->GetEnabled());
  EXPECT_TRUE(standardLight->GetEnabled());
  // A north value of 0.25 turns the set null to {-kPi, 0, 0}, and the set null ends up first in
  // the document.
  EXPECT_EQ(SetNull()->GetRelRot(), (Vector{-kPi, 0, 0}));
  EXPECT_EQ(Doc()->GetFirstObject(), SetNull());
}

// An earlier set, an existing light of type 1036751 and a switched-off effect give the apply
// something to hide, switch off and enable.
TEST_F(Redshift, OneUndoTakesTheWholeApplyBack) {
  // An earlier set (hidden by the apply), a Redshift light (switched off), and render settings
  // for the standard renderer with a switched-off Redshift effect.
  SceneObject* earlier = AddObject(kSetNullName);
  AddObject("rs light", 1036751, earlier);
  AddEffect(1036219)->SetBit(kBitVideoPostDisabled);
  SetLights({Light("key", Vector{1, 1, 1}, 1.0, 0.5, 0.5)});
  Record().hasSun = true;
  dialog_.settings.rotateToNorth = true;
  const std::string before = SceneJson(*Doc()).dump();
  const size_t groups = Doc()->UndoStack().size();

  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  // The whole apply adds exactly one undo group.
  ASSERT_EQ(Doc()->UndoStack().size(), groups + 1);
  ASSERT_NE(SceneJson(*Doc()).dump(), before);
  // A single undo brings the scene back exactly to its state before the apply.
  ASSERT_TRUE(Doc()->DoUndo());
  EXPECT_EQ(SceneJson(*Doc()).dump(), before);
}

}  // namespace
