// The sun and the set's lights: placement, parameters, order and undo.
#include <cmath>

#include <map>

#include "host/faults.h"
#include "scene/lights.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

// Each row traces u to heading and v to pitch and height. For u, 0.25 gives 0, 0 gives π/2 and
// 0.75 gives −π. For v, 0.5 gives level at height 0, 0 gives pitch −π/2 at height 500, 1 gives π/2
// at −500, and 0.25 gives −π/4 at 500·cos(π/4), about 353.6.
TEST(LightPlacement, FromImagePoint) {
  struct Case {
    Float u, v;
    Float heading, pitch, height;
  };
  const Case cases[] = {
      {0.25, 0.5, 0.0, 0.0, 0.0},
      {0.0, 0.0, kPi / 2, -kPi / 2, 500.0},
      {0.75, 1.0, -kPi, kPi / 2, -500.0},
      {0.5, 0.25, -kPi / 2, -kPi / 4, 500.0 * std::cos(kPi * 0.25)},
  };
  for (const Case& c : cases) {
    const LightPlacement p = PlaceFromImage(c.u, c.v);
    EXPECT_NEAR(p.heading, c.heading, 1e-12) << c.u;
    EXPECT_NEAR(p.pitch, c.pitch, 1e-12) << c.v;
    // Only the height varies: x and z are exactly zero in every row, so each placement stands on
    // the vertical axis through the set's null.
    EXPECT_EQ(p.position.x, 0.0);
    EXPECT_NEAR(p.position.y, c.height, 1e-9) << c.v;
    EXPECT_EQ(p.position.z, 0.0);
  }
}

// Each test starts with the set's null holding the preset's null "Test Set" and then the sky, and
// with an undo group open. The expected child orders below begin from these two children.
class Lights : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    setNull_ = AddObject(kSetNullName);
    presetNull_ = AddObject("Test Set", kObjectNull, setNull_);
    AddObject("sIBL_BGSky", kObjectSky, setNull_, presetNull_);
    Doc()->StartUndo();
  }
  // Ends the undo group opened in SetUp before listing the children of the set's null, so a test
  // calls it once, after its lights are made.
  Names Group() {
    Doc()->EndUndo();
    return ChildNames(*Doc(), setNull_);
  }

  SceneObject* setNull_ = nullptr;
  SceneObject* presetNull_ = nullptr;
};

TEST_F(Lights, SunStandsBehindTheSetsNull) {
  Record().suncolor = Vector{1, 0.5, 0};
  Record().sunmulti = 2.0;
  // u and v of 0 match the placement table's second row: heading π/2, pitch −π/2, height 500,
  // which the checks below expect for the sun.
  Record().sunu = 0.0;
  Record().sunv = 0.0;
  EXPECT_TRUE(dialog_.CreateSunLight(Doc(), setNull_, presetNull_));
  EXPECT_EQ(Group(), (Names{"Test Set", "sIBL_Sun", "sIBL_BGSky"}));
  const SceneObject* sun = Child(setNull_, "sIBL_Sun");
  EXPECT_EQ(sun->GetType(), kObjectLight);
  EXPECT_EQ(ParamAs<Vector>(*sun, 90000), (Vector{1, 0.5, 0}));
  EXPECT_EQ(ParamAs<Float>(*sun, 90001), 2.0);
  // The sun gets 3 under 90002, where spots get 1 and omni lights 0 in the tests below; 90003 is 2
  // for all three kinds.
  EXPECT_EQ(ParamAs<Int32>(*sun, 90002), 3);
  EXPECT_EQ(ParamAs<Int32>(*sun, 90003), 2);
  EXPECT_NEAR(sun->GetRelRot().x, kPi / 2, 1e-12);
  EXPECT_NEAR(sun->GetRelRot().y, -kPi / 2, 1e-12);
  EXPECT_NEAR(sun->GetRelPos().y, 500.0, 1e-9);
  // Exactly one update message: the light is announced once after its parameters are set.
  EXPECT_EQ(sun->MessageCount(kMessageUpdate), 1);
}

TEST_F(Lights, SunThatTheHostCannotMake) {
  // With the light allocation armed to fail, the sun is not made, the call reports false, and the
  // group keeps only its first two children.
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kObjectLight);
  EXPECT_FALSE(dialog_.CreateSunLight(Doc(), setNull_, presetNull_));
  EXPECT_EQ(Group(), (Names{"Test Set", "sIBL_BGSky"}));
}

// The lights come out in reverse entry order right after Test Set: three, two, one.
TEST_F(Lights, SpotsInReverseEntryOrder) {
  SetLights({Light("one", {1, 0, 0}, 0.5, 0.25, 0.5), Light("two"),
             Light("three", {0, 0, 1}, 3.0, 0.0, 1.0)});
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  EXPECT_EQ(Group(), (Names{"Test Set", "three", "two", "one", "sIBL_BGSky"}));
  const SceneObject* three = Child(setNull_, "three");
  EXPECT_EQ(ParamAs<Int32>(*three, 90002), 1);
  EXPECT_EQ(ParamAs<Int32>(*three, 90003), 2);
  EXPECT_EQ(ParamAs<Float>(*three, 90001), 3.0);
  EXPECT_EQ(ParamAs<Vector>(*three, 90000), (Vector{0, 0, 1}));
  // "three" has u 0 and v 1, so by the placement table it turns to heading π/2 and pitch π/2 and
  // hangs at height −500.
  EXPECT_NEAR(three->GetRelRot().x, kPi / 2, 1e-12);
  EXPECT_NEAR(three->GetRelRot().y, kPi / 2, 1e-12);
  EXPECT_NEAR(three->GetRelPos().y, -500.0, 1e-9);
  EXPECT_EQ(three->MessageCount(kMessageUpdate), 1);
}

// An omni light at v 0 still moves to height 500, but its rotation stays zero and 90002 holds 0
// instead of a spot's 1.
TEST_F(Lights, OmniLightsArePlacedButNotTurned) {
  dialog_.settings.lightKind = kLightKindOmni;
  SetLights({Light("omni", {1, 1, 1}, 1.0, 0.6, 0.0)});
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  Group();
  const SceneObject* omni = Child(setNull_, "omni");
  EXPECT_EQ(ParamAs<Int32>(*omni, 90002), 0);
  EXPECT_EQ(omni->GetRelRot(), (Vector{0, 0, 0}));
  EXPECT_NEAR(omni->GetRelPos().y, 500.0, 1e-9);
}

TEST_F(Lights, ALightTheHostCannotMakeIsSkipped) {
  // Only the first light allocation fails, so "one", the first entry made, is skipped while the
  // call still reports true; the unnamed entry and "three" remain.
  SetLights({Light("one"), Light(""), Light("three")});
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kObjectLight);
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  // An entry without a name gives a light without a name.
  EXPECT_EQ(Group(), (Names{"Test Set", "three", "", "sIBL_BGSky"}));

  Doc()->StartUndo();
  // When every light allocation fails, no light is made and the call reports false, unlike the
  // single failure above.
  faults::ArmAlways(faults::Fault::kElementAlloc, kObjectLight);
  EXPECT_FALSE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  Doc()->EndUndo();
}

// One undo takes back the sun and every light on its own: here they hang under a group that
// was there before the undo group, or at the top level, so no parent takes them along.
TEST_F(Lights, OneUndoTakesEachLightBack) {
  // Closes the fixture's undo group so that each round below opens its own group and undoes only
  // that one.
  Doc()->EndUndo();
  Record().hasSun = true;
  Record().sunv = 0.3;
  SetLights({Light("one", {1, 0, 0}, 0.5, 0.1, 0.2), Light("two", {0, 1, 0}, 1.0, 0.6, 0.9)});
  const auto before = SceneJson(*Doc());
  const Int64 elementsBefore = LiveElementCount();
  for (const Int32 kind : {kLightKindSpot, kLightKindOmni}) {
    // Every pair of light kind and parent is tried, the null parent putting the lights at the
    // document's top level.
    for (SceneObject* parent : {setNull_, static_cast<SceneObject*>(nullptr)}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << (parent ? ", in the group" : ""));
      dialog_.settings.lightKind = kind;
      Doc()->StartUndo();
      // The preset's null is passed only with the group; at the top level there is no sibling for
      // the lights to stand behind.
      EXPECT_TRUE(dialog_.CreateSunLight(Doc(), parent, parent ? presetNull_ : nullptr));
      EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), parent, parent ? presetNull_ : nullptr));
      Doc()->EndUndo();
      ASSERT_NE(SceneJson(*Doc()), before);
      ASSERT_TRUE(Doc()->DoUndo());
      EXPECT_EQ(SceneJson(*Doc()), before);
      // The element count also checks that the undone lights are freed, not just gone from the
      // scene dump.
      EXPECT_EQ(LiveElementCount(), elementsBefore);
    }
  }
  Doc()->StartUndo();  // the fixture closes one
}

// After an apply, the sun and each light hold exactly the values of their kind, and nothing
// else.
TEST_F(Lights, AnApplyLeavesEachLightWithItsValues) {
  using Values = std::map<ParamId, ParamValue>;
  Record().hasSun = true;
  Record().suncolor = Vector{1, 0.9, 0.7};
  Record().sunmulti = 1.75;
  SetLights({Light("key", {1, 0, 0}, 0.5), Light("fill", {0, 0, 1}, 3.0)});
  for (const Int32 kind : {kLightKindSpot, kLightKindOmni}) {
    SCOPED_TRACE(kind);
    dialog_.settings.lightKind = kind;
    // A fresh document for each kind, so the set's null found by name below is the one this apply
    // made.
    SetActiveDocument(Document::Alloc());
    ASSERT_TRUE(dialog_.ApplyPresetStandard());
    const SceneObject* set = Doc()->SearchObject(kSetNullName);
    // Spots carry 1 under 90002 and omni lights 0, while the sun keeps 3 in both rounds.
    const Int32 type = kind == kLightKindSpot ? 1 : 0;
    EXPECT_EQ(Child(set, "sIBL_Sun")->Parameters(),
              (Values{{90000, Vector{1, 0.9, 0.7}}, {90001, 1.75}, {90002, 3}, {90003, 2}}));
    EXPECT_EQ(Child(set, "key")->Parameters(),
              (Values{{90000, Vector{1, 0, 0}}, {90001, 0.5}, {90002, type}, {90003, 2}}));
    EXPECT_EQ(Child(set, "fill")->Parameters(),
              (Values{{90000, Vector{0, 0, 1}}, {90001, 3.0}, {90002, type}, {90003, 2}}));
  }
}

// Without the preset's null, each new light goes first under the set's null. The sun, made after
// the lamp, ends up in front of it.
TEST_F(Lights, WithoutTheSetsNullTheyGoFirst) {
  SetLights({Light("lamp")});
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, nullptr));
  EXPECT_TRUE(dialog_.CreateSunLight(Doc(), setNull_, nullptr));
  EXPECT_EQ(Group(), (Names{"sIBL_Sun", "lamp", "Test Set", "sIBL_BGSky"}));
}

}  // namespace
