// The sun and the set's lights: placement, parameters, order and undo records.
#include <cmath>

#include "host/faults.h"
#include "host/registry.h"
#include "scene/lights.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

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
    EXPECT_EQ(p.position.x, 0.0);
    EXPECT_NEAR(p.position.y, c.height, 1e-9) << c.v;
    EXPECT_EQ(p.position.z, 0.0);
  }
}

class Lights : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    setNull_ = AddObject(kSetNullName);
    presetNull_ = AddObject("Test Set", kObjectNull, setNull_);
    AddObject("sIBL_BGSky", kObjectSky, setNull_, presetNull_);
    Doc()->StartUndo();
  }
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
  Record().sunu = 0.0;
  Record().sunv = 0.0;
  EXPECT_TRUE(dialog_.CreateSunLight(Doc(), setNull_, presetNull_));
  EXPECT_EQ(Group(), (Names{"Test Set", "sIBL_Sun", "sIBL_BGSky"}));
  const SceneObject* sun = Child(setNull_, "sIBL_Sun");
  EXPECT_EQ(sun->GetType(), kObjectLight);
  EXPECT_EQ(ParamAs<Vector>(*sun, 90000), (Vector{1, 0.5, 0}));
  EXPECT_EQ(ParamAs<Float>(*sun, 90001), 2.0);
  EXPECT_EQ(ParamAs<Int32>(*sun, 90002), 3);
  EXPECT_EQ(ParamAs<Int32>(*sun, 90003), 2);
  EXPECT_NEAR(sun->GetRelRot().x, kPi / 2, 1e-12);
  EXPECT_NEAR(sun->GetRelRot().y, -kPi / 2, 1e-12);
  EXPECT_NEAR(sun->GetRelPos().y, 500.0, 1e-9);
  EXPECT_EQ(sun->MessageCount(kMessageUpdate), 1);
  EXPECT_EQ(LastUndoGroup(*Doc()),
            (Names{"NEWOBJ sIBL_Sun", "CHANGE sIBL_Sun", "CHANGE sIBL_Sun"}));
}

TEST_F(Lights, SunThatTheHostCannotMake) {
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kObjectLight);
  EXPECT_FALSE(dialog_.CreateSunLight(Doc(), setNull_, presetNull_));
  EXPECT_EQ(Group(), (Names{"Test Set", "sIBL_BGSky"}));
}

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
  EXPECT_NEAR(three->GetRelRot().x, kPi / 2, 1e-12);
  EXPECT_NEAR(three->GetRelRot().y, kPi / 2, 1e-12);
  EXPECT_NEAR(three->GetRelPos().y, -500.0, 1e-9);
  EXPECT_EQ(three->MessageCount(kMessageUpdate), 1);
  const Names records = LastUndoGroup(*Doc());
  EXPECT_EQ(Names(records.begin(), records.begin() + 3),
            (Names{"NEWOBJ one", "CHANGE one", "CHANGE one"}));
  EXPECT_EQ(records.size(), 9u);
}

TEST_F(Lights, OmniLightsArePlacedButNotTurned) {
  dialog_.settings.lightKind = kLightKindOmni;
  SetLights({Light("omni", {1, 1, 1}, 1.0, 0.6, 0.0)});
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  Group();
  const SceneObject* omni = Child(setNull_, "omni");
  EXPECT_EQ(ParamAs<Int32>(*omni, 90002), 0);
  EXPECT_EQ(omni->GetRelRot(), (Vector{0, 0, 0}));
  EXPECT_NEAR(omni->GetRelPos().y, 500.0, 1e-9);
  EXPECT_EQ(LastUndoGroup(*Doc()), (Names{"NEWOBJ omni", "CHANGE omni"}));
}

TEST_F(Lights, ALightTheHostCannotMakeIsSkipped) {
  SetLights({Light("one"), Light(""), Light("three")});
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kObjectLight);
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  // An entry without a name gives a light without a name.
  EXPECT_EQ(Group(), (Names{"Test Set", "three", "", "sIBL_BGSky"}));

  Doc()->StartUndo();
  faults::ArmAlways(faults::Fault::kElementAlloc, kObjectLight);
  EXPECT_FALSE(dialog_.CreatePresetLights(Doc(), setNull_, presetNull_));
  Doc()->EndUndo();
}

TEST_F(Lights, ParametersAreWrittenInTheirOrder) {
  // The host hands every parameter write of a registered object type to its plug-in's check,
  // in the order of the writes.
  std::vector<Int32> written;
  ASSERT_TRUE(host::RegisterPlugin(
      host::PluginInfo{kObjectLight, host::PluginType::kObject, "light write recorder",
                       [&written](const ParamId& id, const ParamValue&) {
                         written.push_back(id.First().id);
                         return true;
                       }}));
  struct Unregister {
    ~Unregister() { host::UnregisterPlugin(kObjectLight, host::PluginType::kObject); }
  } unregister;
  SetLights({Light("lamp")});
  Record().hasSun = true;
  struct Case {
    const char* what;
    bool (SIBLDialog::*create)(Document*, SceneObject*, SceneObject*);
    std::vector<Int32> order;
  };
  const Case cases[] = {
      {"sun", &SIBLDialog::CreateSunLight, {90002, 90003, 90001, 90000}},
      {"preset light", &SIBLDialog::CreatePresetLights, {90002, 90001, 90000, 90003}},
  };
  for (const Case& c : cases) {
    written.clear();
    EXPECT_TRUE((dialog_.*c.create)(Doc(), setNull_, presetNull_)) << c.what;
    EXPECT_EQ(written, c.order) << c.what;
  }
}

TEST_F(Lights, WithoutTheSetsNullTheyGoFirst) {
  SetLights({Light("lamp")});
  EXPECT_TRUE(dialog_.CreatePresetLights(Doc(), setNull_, nullptr));
  EXPECT_TRUE(dialog_.CreateSunLight(Doc(), setNull_, nullptr));
  EXPECT_EQ(Group(), (Names{"sIBL_Sun", "lamp", "Test Set", "sIBL_BGSky"}));
}

}  // namespace
